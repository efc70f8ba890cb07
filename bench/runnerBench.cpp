#include "clockRandom.h"
#include "frmMainViewerUnit.h"
#include "prompts.h"
#include "testData.h"
#include "testRun.h"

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

// Answers the open dialog with one file and nothing else.
class OpenPrompts final : public Prompts {
public:
    explicit OpenPrompts(QString file) : file(std::move(file)) {}
    Answer message(QWidget*, const Message&) override { return Answer::No; }
    std::optional<QString> chooseFile(QFileDialog&) override { return file; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString& preset,
                     const EditSetUp&) override {
        return preset;
    }
    bool runDialog(QDialog&) override { return false; }

private:
    QString file;
};

void addNumberedQuestion(clsTestCase& test, int number, int variants) {
    QuestionData question{"Вопрос " + std::to_string(number) + ": какие из ответов ниже верны?",
                          {}};
    for (int k = 0; k < variants; ++k)
        question.variants.push_back({"Вариант ответа номер " + std::to_string(k + 1), k % 3 == 0});
    addQuestion(test, question);
}

// A test of one question with `variants` variants, written by the model.
QString writeTest(const QTemporaryDir& folder, int variants) {
    clsTestCase test;
    test.Clear();
    addNumberedQuestion(test, 1, variants);
    const QString file = folder.filePath(QStringLiteral("test.orvik"));
    test.FileName = file.toStdString();
    if (!test.SaveToFile()) {
        std::cerr << "cannot write " << test.FileName << "\n";
        std::exit(1);
    }
    return file;
}

// "Следующий" from the title page to a question of range(0) answer boxes and "Предыдущий" back:
// one build and one clearing of the boxes per iteration; range(1) repaints after each step.
void ShowPageOfVariants(benchmark::State& state) {
    const QTemporaryDir folder;
    OpenPrompts prompts(writeTest(folder, static_cast<int>(state.range(0))));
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
    ->ArgNames({"variants", "paint"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);
// The cost per variant from 1,000 to 100,000: the fit tells whether it grows linearly.
BENCHMARK(ShowPageOfVariants)
    ->ArgNames({"variants", "paint"})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Args({100000, 0})
    ->Complexity(benchmark::oN)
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
