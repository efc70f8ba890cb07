// Import and export of 10,000 and 100,000 questions in GIFT and Moodle XML, beside the floor of
// parsing the same Moodle XML with libxml2 alone (no tree walk, no conversion); and the exports of
// the largest test files the reader accepts, written into an output that only counts the bytes.

#include "exchange.h"
#include "largeTestFiles.h"
#include "readers.h"
#include "testFile.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <map>
#include <random>
#include <string>

namespace {

// Questions of school-test length in Russian: texts of 6 to 12 words, four variants of 1 to 3
// words, one or two of them right.
clsTestCase makeTest(int questions) {
    static const char* const words[] = {
        "какой",   "город",    "столица",  "река",   "число",    "сколько",     "будет",
        "вопрос",  "ответ",    "верный",   "страна", "океан",    "материк",     "гора",
        "озеро",   "животное", "растение", "учёный", "открытие", "век",         "год",
        "правило", "слово",    "буква",    "звук",   "площадь",  "треугольник", "сумма",
    };
    std::mt19937 engine(20261222);
    const auto phrase = [&](int shortest, int longest) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(shortest, longest)(engine);
        for (int i = 0; i < count; ++i) {
            text += (i > 0 ? " " : "");
            text +=
                words[std::uniform_int_distribution<std::size_t>(0, std::size(words) - 1)(engine)];
        }
        return text;
    };
    clsTestCase test;
    test.Clear();
    for (int q = 0; q < questions; ++q) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = phrase(6, 12) + "?";
        for (int v = 0; v < 4; ++v) {
            unit.AddVariant();
            unit.Variants.back()->Text = phrase(1, 3);
            const bool right = v == 0 || (v == 2 && q % 3 == 0);
            unit.Variants.back()->Checked = right;
            unit.Variants.back()->Right = right;
        }
    }
    return test;
}

const std::string& exported(ExchangeFormat format, int questions) {
    static std::map<std::pair<ExchangeFormat, int>, std::string> cache;
    auto& bytes = cache[{format, questions}];
    if (bytes.empty()) {
        bytes = *exportTest(format, makeTest(questions)).bytes;
    }
    return bytes;
}

void setCounters(benchmark::State& state, std::size_t bytes) {
    state.counters["questions"] = static_cast<double>(state.range(0));
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The readers themselves: a file of 100,000 questions is beyond the 16 MiB importTest accepts.
ImportResult read(ExchangeFormat format, std::string_view bytes) {
    return format == ExchangeFormat::Gift ? readGift(bytes) : readMoodleXml(bytes);
}

void BM_Import(benchmark::State& state, ExchangeFormat format) {
    const std::string& bytes = exported(format, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ImportResult result = read(format, bytes);
        benchmark::DoNotOptimize(result.test->UnitCount);
    }
    setCounters(state, bytes.size());
}

void BM_Export(benchmark::State& state, ExchangeFormat format) {
    const clsTestCase test = makeTest(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        ExportResult result = exportTest(format, test);
        size = result.bytes->size();
        benchmark::DoNotOptimize(size);
    }
    setCounters(state, size);
}

// The floor: libxml2 parsing the Moodle XML file into its tree and freeing it, with the options
// the reader uses.
void BM_XmlParseFloor(benchmark::State& state) {
    const std::string& bytes =
        exported(ExchangeFormat::MoodleXml, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlDoc* document = xmlReadMemory(
            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
            XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(document);
        xmlFreeDoc(document);
    }
    setCounters(state, bytes.size());
}

// Counts what an export writes, keeping none of it.
class CountingOutput final : public ExportOutput {
public:
    bool write(std::string_view bytes) override {
        size += bytes.size();
        return true;
    }
    std::size_t size = 0;
};

// (a): 5.6 million empty questions; (e): 883,010 questions of two one-letter variants.
const clsTestCase& largestTest(bool twoVariants) {
    static std::map<bool, clsTestCase> tests;
    auto [found, made] = tests.try_emplace(twoVariants);
    if (made) {
        found->second.Clear();
        parseTestFile(largeTestFileBytes(twoVariants
                                             ? LargeTestFileShape::QuestionsOfTwoLetterVariants
                                             : LargeTestFileShape::EmptyQuestions),
                      found->second);
    }
    return found->second;
}

void BM_ExportLargest(benchmark::State& state, bool twoVariants, ExchangeFormat format) {
    const clsTestCase& test = largestTest(twoVariants);
    std::size_t size = 0;
    for (auto _ : state) {
        CountingOutput output;
        const ExportResult result = exportTest(format, test, output);
        benchmark::DoNotOptimize(result.messages.size());
        size = output.size;
    }
    state.counters["questions"] = test.UnitCount;
    state.counters["MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

BENCHMARK_CAPTURE(BM_ExportLargest, a_Gift, false, ExchangeFormat::Gift)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportLargest, e_Gift, true, ExchangeFormat::Gift)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportLargest, e_MoodleXml, true, ExchangeFormat::MoodleXml)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportLargest, e_Qti, true, ExchangeFormat::Qti)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_XmlParseFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, MoodleXml, ExchangeFormat::MoodleXml)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, Gift, ExchangeFormat::Gift)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, MoodleXml, ExchangeFormat::MoodleXml)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, Gift, ExchangeFormat::Gift)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
