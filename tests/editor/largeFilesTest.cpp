// The largest test files the reader accepts, in the shapes that cost the editor the most for
// their size, opened under a school computer's memory (an address-space limit of 1.5 GB, in a
// child process: a sanitizer's own reservations would exceed it). Each opens, or is refused with
// its message, and the list of its variants works from the keyboard however long it is.

#include "answerListView.h"
#include "childProcess.h"
#include "frmMainConstructorUnit.h"
#include "largeTestFiles.h"
#include "mainUnit.h"
#include "openFilePrompts.h"
#include "testFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr rlim_t kSchoolComputerMemory = 1'500'000'000;

struct LargeFileCase {
    const char* name;
    LargeTestFileShape shape;
    int fewestQuestions; // 0: the file is refused
    int fewestVariantsOfTheFirst;
};

// What the child reports: 0 when all was as expected, else the first check that failed.
enum Outcome : int {
    AsExpected = 0,
    NoLimit,
    NotOpened,
    TooFewQuestions,
    ListDiffersFromTheQuestion,
    EndDidNotReachTheLastRow,
    SpaceDidNotTickTheLastVariant,
    NotRefusedAsDamaged,
    InsertDidNotAddTheCurrentRow,
    DeleteDidNotRemoveTheNewRow,
};

int openInTheEditor(const LargeFileCase& c, const QString& path) {
    const rlimit memory{kSchoolComputerMemory, kSchoolComputerMemory};
    if (::setrlimit(RLIMIT_AS, &memory) != 0)
        return NoLimit;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "editor_large_files_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    OpenFilePrompts prompts(path, Prompts::Answer::Yes);
    TfrmMainConstructor window(prompts);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return NotOpened;
    window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    window.repaint();

    if (c.fewestQuestions == 0) {
        const bool refused = window.test().UnitCount == 0 && !prompts.messages.empty() &&
                             prompts.messages.front() == QString::fromUtf8(kDamagedTestFileMessage);
        return refused ? AsExpected : NotRefusedAsDamaged;
    }
    if (!prompts.messages.empty() || window.currentQuestion() != 1)
        return NotOpened;
    if (window.test().UnitCount < c.fewestQuestions)
        return TooFewQuestions;
    const clsTestUnit& first = *window.test().Units[0];
    auto* list = window.findChild<AnswerListView*>(QStringLiteral("Answers"));
    if (first.VariantCount < c.fewestVariantsOfTheFirst ||
        list->model()->rowCount() != first.VariantCount)
        return ListDiffersFromTheQuestion;

    if (first.VariantCount == 0)
        return AsExpected;
    window.activateWindow();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    const int last = first.VariantCount - 1;
    if (list->currentRow() != last || list->selectedRow() != last)
        return EndDidNotReachTheLastRow;
    QTest::keyClick(list, Qt::Key_Space);
    window.repaint();
    if (!first.Variants[static_cast<std::size_t>(last)]->Checked ||
        !window.windowTitle().endsWith(QStringLiteral(" *")))
        return SpaceDidNotTickTheLastVariant;

    // A variant added after millions is the current row, and Delete takes it away again.
    QTest::keyClick(list, Qt::Key_Insert);
    if (first.VariantCount != last + 2 || list->currentRow() != last + 1 ||
        list->model()->rowCount() != last + 2)
        return InsertDidNotAddTheCurrentRow;
    QTest::keyClick(list, Qt::Key_Delete);
    if (first.VariantCount != last + 1 || list->model()->rowCount() != last + 1 ||
        list->currentRow() < 0)
        return DeleteDidNotRemoveTheNewRow;
    return AsExpected;
}

class LargeFiles : public testing::TestWithParam<LargeFileCase> {};

TEST_P(LargeFiles, OpenUnderASchoolComputersMemory) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("test.orvik"));
    {
        const std::string bytes = largeTestFileBytes(GetParam().shape);
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    EXPECT_EQ(runInChild([&] { return openInTheEditor(GetParam(), path); }), AsExpected)
        << "see Outcome; -1: the editor died";
}

// The address space the process takes now, in bytes.
rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

clsTestCase oneQuestionOf(int variants) {
    clsTestCase test;
    test.AddUnit();
    for (int k = 0; k < variants; ++k)
        test.Units[0]->AddVariant();
    return test;
}

// Where the test fits but the list's own entries for its longest question would not, the test
// is refused before Qt fails to allocate them (which ends the program).
TEST(AnswerListRoom, IsThereForShortQuestionsAndNotBeyondTheMemoryLeft) {
    const clsTestCase shortQuestion = oneQuestionOf(1000);
    const clsTestCase longQuestion = oneQuestionOf(4'000'000);
    EXPECT_EQ(runInChild([&] {
                  const rlim_t limit = addressSpaceInUse() + 64 * 1024 * 1024;
                  const rlimit memory{limit, limit};
                  if (::setrlimit(RLIMIT_AS, &memory) != 0)
                      return 3;
                  if (!AnswerListView::hasRoomFor(shortQuestion))
                      return 1;
                  return AnswerListView::hasRoomFor(longQuestion) ? 2 : 0;
              }),
              0)
        << "1: no room for 1000 rows, 2: room for 4,000,000 rows in 64 MiB, 3: no limit";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LargeFiles,
    testing::Values(LargeFileCase{"EmptyQuestions", LargeTestFileShape::EmptyQuestions, 5'500'000,
                                  0},
                    LargeFileCase{"EmptyVariants", LargeTestFileShape::OneQuestionOfEmptyVariants,
                                  1, 4'000'000},
                    LargeFileCase{"VariantsWithTheWritersTags",
                                  LargeTestFileShape::OneQuestionOfWrittenVariants, 1, 2'000'000},
                    LargeFileCase{"CutShort", LargeTestFileShape::EmptyQuestionsCutShort, 0, 0},
                    LargeFileCase{"TwoLetterVariants",
                                  LargeTestFileShape::QuestionsOfTwoLetterVariants, 1'000'000, 2},
                    LargeFileCase{"RussianText", LargeTestFileShape::RussianText, 90'000, 6}),
    [](const testing::TestParamInfo<LargeFileCase>& info) { return std::string(info.param.name); });

} // namespace
