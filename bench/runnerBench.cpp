#include "clockRandom.h"
#include "cp1251.h"
#include "frmMainViewerUnit.h"
#include "largeTestFiles.h"
#include "openFilePrompts.h"
#include "testData.h"
#include "testRun.h"
#include "variantLimit.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void addNumberedQuestion(clsTestCase& test, int number, int variants) {
    QuestionData question{"Вопрос " + std::to_string(number) + ": какие из ответов ниже верны?",
                          {}};
    for (int k = 0; k < variants; ++k)
        question.variants.push_back({"Вариант ответа номер " + std::to_string(k + 1), k % 3 == 0});
    addQuestion(test, question);
}

// A variant text of the most letters a test file holds, wrapping onto several lines of a box.
std::string longestVariantText(int number) {
    std::string text = "Вариант " + std::to_string(number);
    while (cp1251Length(text) + 6 <= kLongestStorableText)
        text += " ответ";
    return text;
}

// A test of one question with `variants` variants, written by the model; each variant of the
// longest text when `longTexts`.
QString writeTest(const QTemporaryDir& folder, int variants, bool longTexts = false) {
    clsTestCase test;
    test.Clear();
    addNumberedQuestion(test, 1, variants);
    if (longTexts) {
        for (int k = 0; k < variants; ++k)
            test.Units[0]->Variants[k]->Text = longestVariantText(k + 1);
    }
    const QString file = folder.filePath(QStringLiteral("test.orvik"));
    test.FileName = file.toStdString();
    if (!test.SaveToFile()) {
        std::cerr << "cannot write " << test.FileName << "\n";
        std::exit(1);
    }
    return file;
}

// "Следующий" from the title page to a question of range(0) answer boxes and "Предыдущий" back:
// one build and one clearing of the boxes per iteration; range(1) repaints after each step;
// range(2) gives every variant the longest text a file holds.
void ShowPageOfVariants(benchmark::State& state) {
    const QTemporaryDir folder;
    OpenFilePrompts prompts(
        writeTest(folder, static_cast<int>(state.range(0)), state.range(2) != 0));
    TfrmMainViewer window(prompts);
    window.show();
    // Painting needs an exposed window.
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.findChild<QAction*>(QStringLiteral("mnuTestOpen"))->trigger();
    auto* next = window.findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* previous = window.findChild<QPushButton*>(QStringLiteral("cmdPrev"));
    const bool paint = state.range(1) != 0;
    // Each step ends as the event loop would end it for the student, with the events the step
    // has posted delivered.
    auto settle = [&] {
        QCoreApplication::processEvents();
        if (paint)
            window.repaint();
    };
    for (auto _ : state) {
        next->click();
        settle();
        previous->click();
        settle();
    }
    if (window.test().UnitCount != 1)
        state.SkipWithError("the test did not open");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ShowPageOfVariants)
    ->ArgNames({"variants", "paint", "long"})
    ->Args({50, 0, 0})
    ->Args({50, 1, 0})
    ->Unit(benchmark::kMillisecond);
// Pages of the most variants the runner shows (kMostVariantsShown), of short and of the longest
// texts.
BENCHMARK(ShowPageOfVariants)
    ->ArgNames({"variants", "paint", "long"})
    ->Args({kMostVariantsShown, 0, 0})
    ->Args({kMostVariantsShown, 1, 0})
    ->Args({kMostVariantsShown, 0, 1})
    ->Args({kMostVariantsShown, 1, 1})
    ->Unit(benchmark::kMillisecond);
// The cost per variant up to the limit: the fit tells whether it grows linearly.
BENCHMARK(ShowPageOfVariants)
    ->ArgNames({"variants", "paint", "long"})
    ->Args({100, 0, 0})
    ->Args({300, 0, 0})
    ->Args({kMostVariantsShown, 0, 0})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

constexpr LargeTestFileShape largeShapes[] = {
    LargeTestFileShape::EmptyQuestions,
    LargeTestFileShape::OneQuestionOfEmptyVariants,
    LargeTestFileShape::OneQuestionOfWrittenVariants,
    LargeTestFileShape::EmptyQuestionsCutShort,
    LargeTestFileShape::QuestionsOfTwoLetterVariants,
    LargeTestFileShape::RussianText,
};

// A file of the reader's largest size, of shape range(0) (largeShapes), opened through "Открыть"
// once per iteration over the test of the same file, the page it leads to shown; range(1) then
// times "Следующий" to question 1 and "Предыдущий" back instead. The label tells the shape and
// whether the runner refused it.
void OpenLargeFile(benchmark::State& state) {
    const LargeTestFileShape shape = largeShapes[state.range(0)];
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.orvik"));
    if (!writeLargeTestFile(shape, file.toStdString())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // "Открыть" again and again: the question before replacing the test answered "Да".
    OpenFilePrompts prompts(file, Prompts::Answer::Yes);
    TfrmMainViewer window(prompts);
    window.show();
    auto* open = window.findChild<QAction*>(QStringLiteral("mnuTestOpen"));
    auto* next = window.findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* previous = window.findChild<QPushButton*>(QStringLiteral("cmdPrev"));
    const bool stepping = state.range(1) != 0;
    // Opened once before: every open timed replaces a test of that file, which is freed first.
    open->trigger();
    QCoreApplication::processEvents();
    if (stepping && window.test().UnitCount == 0) {
        state.SkipWithError("the runner refused the file");
        return;
    }
    for (auto _ : state) {
        if (stepping) {
            next->click();
            QCoreApplication::processEvents();
            previous->click();
        } else {
            open->trigger();
        }
        QCoreApplication::processEvents();
    }
    state.SetLabel(std::string(largeTestFileName(shape)) +
                   (!prompts.messages.empty() ? " (refused)" : ""));
}
BENCHMARK(OpenLargeFile)
    ->ArgNames({"shape", "step"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void ShuffleTestOf10000Questions(benchmark::State& state) {
    clsTestCase test;
    test.Clear();
    for (int q = 1; q <= 10000; ++q)
        addNumberedQuestion(test, q, 5);
    test.RandomUnits = true;
    test.RandomVariants = true;
    for (auto _ : state)
        ShuffleTest(test, clockSeededDraw());
}
BENCHMARK(ShuffleTestOf10000Questions)->Unit(benchmark::kMillisecond);

} // namespace
