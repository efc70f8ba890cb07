#include "frmMainViewerUnit.h"
#include "prompts.h"
#include "testData.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// Prompts for a window that never asks anything here.
class NoPrompts final : public Prompts {
public:
    Answer message(QWidget*, const Message&) override { return Answer::No; }
    std::optional<QString> chooseFile(QFileDialog&) override { return std::nullopt; }
    QString inputBox(QWidget*, const QString&, const QString& preset, const QString&,
                     int) override {
        return preset;
    }
    bool runDialog(QDialog&) override { return false; }
};

void addNumberedQuestion(clsTestCase& test, int number, int variants) {
    QuestionData question{"Вопрос " + std::to_string(number) + ": какие из ответов ниже верны?",
                          {}};
    for (int k = 0; k < variants; ++k)
        question.variants.push_back({"Вариант ответа номер " + std::to_string(k + 1), k % 3 == 0});
    addQuestion(test, question);
}

// A question page with 50 answer boxes, rebuilt: the old boxes go, 50 new ones are made.
void ShowPageOf50Variants(benchmark::State& state) {
    NoPrompts prompts;
    TfrmMainViewer window(prompts);
    window.show();
    // Painting needs an exposed window.
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    addNumberedQuestion(window.Test, 1, 50);
    window.CurQuestion = 1;
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        window.ShowPage();
        if (paint)
            window.repaint();
    }
}
BENCHMARK(ShowPageOf50Variants)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ShuffleTestOf10000Questions(benchmark::State& state) {
    NoPrompts prompts;
    TfrmMainViewer window(prompts);
    for (int q = 1; q <= 10000; ++q)
        addNumberedQuestion(window.Test, q, 5);
    window.Test.RandomUnits = true;
    window.Test.RandomVariants = true;
    for (auto _ : state)
        window.ShuffleTest();
}
BENCHMARK(ShuffleTestOf10000Questions)->Unit(benchmark::kMillisecond);

} // namespace
