#include "frmMainConstructorUnit.h"
#include "openFilePrompts.h"
#include "testData.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// A test of `questions` questions, alternately of 50 and of 2 variants, written by the model.
QString writeTest(const QTemporaryDir& folder, int questions) {
    TestData test;
    for (int q = 1; q <= questions; ++q) {
        QuestionData& question = test.questions.emplace_back(
            QuestionData{"Вопрос " + std::to_string(q) + ": какие из ответов ниже верны?", {}});
        const int variants = q % 2 == 1 ? 50 : 2;
        for (int k = 1; k <= variants; ++k)
            question.variants.push_back({"Вариант ответа " + std::to_string(k), k % 3 == 0});
    }
    const QString file = folder.filePath(QStringLiteral("test.orvik"));
    if (!saveTest(test, file.toStdString())) {
        std::cerr << "cannot write " << file.toStdString() << "\n";
        std::exit(1);
    }
    return file;
}

// Flips between question 1 (50 variants) and question 2 (2 variants), one flip per iteration,
// with the test of range(0) questions loaded; range(1) repaints the window after each flip.
void PageFlip50And2Variants(benchmark::State& state) {
    const QTemporaryDir folder;
    OpenFilePrompts prompts(writeTest(folder, static_cast<int>(state.range(0))));
    TfrmMainConstructor window(prompts);
    window.show();
    // Painting needs an exposed window.
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
    if (window.currentQuestion() != 1) {
        state.SkipWithError("the test did not open");
        return;
    }
    auto* next = window.findChild<QAbstractButton*>(QStringLiteral("btnQNext"));
    auto* previous = window.findChild<QAbstractButton*>(QStringLiteral("btnQPrev"));
    const bool paint = state.range(1) != 0;
    for (auto _ : state) {
        (window.currentQuestion() == 1 ? next : previous)->click();
        if (paint)
            window.repaint();
    }
    if (window.windowTitle().contains(QLatin1Char('*')))
        state.SkipWithError("paging marked the test as changed");
}
BENCHMARK(PageFlip50And2Variants)
    ->ArgNames({"questions", "paint"})
    ->ArgsProduct({{10, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
