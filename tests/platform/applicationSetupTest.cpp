// The start-up both programs share, run as a program runs it.

#include "applicationSetup.h"

#include "mainUnit.h"
#include "testFileStorage.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Starts as the programs do, then saves under a 100-byte file-size limit: 0 when the save failed
// for the file's size.
int startAndSaveUnderAFileSizeLimit(clsTestCase& test) {
    std::signal(SIGXFSZ, SIG_DFL); // as a program starts, whatever this process inherited
    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QStringLiteral("Orvik"));
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    TestFileResult result;
    const bool saved = test.SaveToFile(&result);
    const bool tooLarge =
        result.systemError && result.systemError->kind == SystemError::Kind::FileTooLarge;
    return !saved && tooLarge ? 0 : 1;
}

// Under a file-size limit (ulimit -f) a save that passes it must fail like any other, with the
// old file kept, instead of the signal ending the program with the edits unsaved.
TEST(ApplicationSetup, ASavePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    // A fresh process that starts as the programs do, not a copy of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    clsTestCase test;
    test.Clear();
    test.FileName = folder.filePath(QStringLiteral("тест.orvik")).toStdString();
    ASSERT_TRUE(test.SaveToFile());
    const std::int64_t oldSize = QFileInfo(folder.filePath(QStringLiteral("тест.orvik"))).size();
    test.Title = std::string(200, 'T');

    EXPECT_EXIT(std::_Exit(startAndSaveUnderAFileSizeLimit(test)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("тест.orvik"))).size(), oldSize);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("тест.orvik")});
}

} // namespace
