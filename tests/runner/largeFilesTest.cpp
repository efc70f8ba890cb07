// Test files as large as the reader accepts, in the shapes that cost the runner the most objects
// per byte, opened under the address-space limit of a school computer (1.5 GB): the runner opens
// each one or refuses it with a message, and never dies. The limit is set on this whole program
// before anything else runs, as `prlimit --as` sets it on a program; a sanitizer's own
// reservations would exceed it, so the program does not run under one (label nosan).

#include "largeTestFiles.h"
#include "noSettings.h"
#include "runnerFixture.h"
#include "testFile.h"
#include "variantLimit.h"

#include <QApplication>
#include <QLocale>
#include <sys/resource.h>

namespace {

constexpr rlim_t schoolComputerMemory = 1'500'000'000;

const Prompts::Message openFailed{"Не удалось открыть файл", "Ошибка!", Prompts::Icon::Error,
                                  Prompts::Buttons::Ok, Prompts::Answer::Ok};

class LargeFiles : public RunnerWindowTest {
protected:
    QString writeShape(LargeTestFileShape shape) {
        bytes = largeTestFileBytes(shape);
        return writeBytes(QByteArray::fromStdString(bytes),
                          QString::fromLatin1(largeTestFileName(shape).data()) + ".orvik");
    }

    // The variants of the file's first question, as the model's reader counts them.
    std::int32_t variantsOfFirstQuestion() const {
        clsTestCase test;
        test.Clear();
        EXPECT_EQ(parseTestFile(bytes, test), ParseOutcome::Loaded);
        return test.UnitCount > 0 ? test.Units[0]->VariantCount : 0;
    }

    // "Открыть" with nothing loaded, the file dialog answering path: the runner refuses the file
    // with the reader's message or its own, then "Не удалось открыть файл", and stays empty.
    void openRefused(const QString& path, const Prompts::Message& why) {
        prompts.expectFile(path);
        prompts.expectMessage(why);
        prompts.expectMessage(openFailed);
        control<QAction>("mnuTestOpen")->trigger();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(window->test().UnitCount, 0);
        EXPECT_EQ(caption(), "Orvik - вопрос 0 из 0");
        EXPECT_EQ(memoText(), "\n\n\nВыберите тест");
        EXPECT_EQ(shownButtons(), "---");
    }

    std::string bytes;
};

TEST_F(LargeFiles, TheLargestFilesOpenAndShowTheirFirstQuestion) {
    struct Case {
        LargeTestFileShape shape;
        std::int32_t fewestQuestions;
        std::size_t boxes;
    };
    const Case cases[] = {
        {LargeTestFileShape::EmptyQuestions, 5'000'000, 0},
        {LargeTestFileShape::QuestionsOfTwoLetterVariants, 1'000'000, 2},
        {LargeTestFileShape::RussianText, 50'000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(largeTestFileName(c.shape));
        open(writeShape(c.shape));
        ASSERT_TRUE(prompts.allAnswered());
        const std::int32_t questions = window->test().UnitCount;
        EXPECT_GE(questions, c.fewestQuestions);
        click("cmdNext");
        EXPECT_EQ(caption(), QStringLiteral("Orvik - вопрос 1 из %1").arg(questions));
        EXPECT_EQ(answerBoxes().size(), c.boxes);
        EXPECT_EQ(shownButtons(), "PDN");
    }
}

TEST_F(LargeFiles, AQuestionOfMillionsOfVariantsIsRefusedWithItsCount) {
    for (const LargeTestFileShape shape : {LargeTestFileShape::OneQuestionOfEmptyVariants,
                                           LargeTestFileShape::OneQuestionOfWrittenVariants}) {
        SCOPED_TRACE(largeTestFileName(shape));
        const QString path = writeShape(shape);
        const std::int32_t variants = variantsOfFirstQuestion();
        EXPECT_GT(variants, 2'000'000);
        openRefused(path, {variantLimitMessage(1, variants), "Ошибка", Prompts::Icon::Warning,
                           Prompts::Buttons::Ok, Prompts::Answer::Ok});
    }
}

TEST_F(LargeFiles, MillionsOfQuestionsCutShortAreADamagedFile) {
    const QString path = writeShape(LargeTestFileShape::EmptyQuestionsCutShort);
    openRefused(path, {QString::fromUtf8(kDamagedTestFileMessage), "Ошибка", Prompts::Icon::Warning,
                       Prompts::Buttons::Ok, Prompts::Answer::Ok});
}

} // namespace

int main(int argc, char** argv) {
    const rlimit memory{schoolComputerMemory, schoolComputerMemory};
    if (::setrlimit(RLIMIT_AS, &memory) != 0)
        return 3;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    keepNoSettings();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
