#include "longWork.h"
#include "mainUnit.h"
#include "testPrinter.h"

#include <QBuffer>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// A test of `questions` questions, each of two lines and four variants, texts of a full line.
clsTestCase printedTest(int questions) {
    clsTestCase test;
    test.Clear();
    test.Number = "Вариант 1";
    test.Title = "Контрольная работа";
    const std::string line = "Текст, занимающий почти всю строку страницы, как у длинных вопросов";
    for (int q = 1; q <= questions; ++q) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = "Вопрос " + std::to_string(q) + ". " + line + "\r\n" + line;
        for (int k = 1; k <= 4; ++k) {
            unit.AddVariant();
            unit.Variants.back()->Text = "Ответ " + std::to_string(k) + ": " + line;
            unit.Variants.back()->Right = k == 2;
        }
    }
    return test;
}

// The test and its answer key as a PDF in memory, range(0) questions; counts the pages made.
// With range(1), under the programs' progress dialog, to show what showing the progress costs.
void PrintTestAndKeyToPdf(benchmark::State& state) {
    const clsTestCase test = printedTest(static_cast<int>(state.range(0)));
    const std::vector<PrintedSheet> sheets = {PrintedSheet::Test, PrintedSheet::AnswerKey};
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUpPaper(writer);
        const std::unique_ptr<LongWork> work =
            state.range(1) != 0 ? startProgressDialog(nullptr, {QStringLiteral("Запись файла PDF…"),
                                                                QStringLiteral("Экспорт в PDF"),
                                                                printingSteps(test, sheets)})
                                : nullptr;
        if (!printTest(test, sheets, writer, work.get()))
            state.SkipWithError("printing failed");
        bytes = buffer.size();
    }
    state.counters["questions"] = static_cast<double>(state.range(0));
    state.counters["pdf_kib"] = static_cast<double>(bytes) / 1024.0;
    state.counters["questions_per_s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PrintTestAndKeyToPdf)
    ->ArgsProduct({{30, 300, 3000}, {0}})
    ->Args({3000, 1})
    ->ArgNames({"questions", "progress"})
    ->Unit(benchmark::kMillisecond);

} // namespace
