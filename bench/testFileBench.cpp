// Loading and saving test files of 1,000 to 100,000 questions, against the floor of reading the
// same bytes into memory and unshifting them; and removing the first of 10,000 questions.

#include "mainUnit.h"
#include "testData.h"
#include "testFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Texts of school-test length made of Russian words: questions of about 20 to 50 characters,
// answer variants of about 4 to 14, six variants per question. 100,000 such questions stay below
// the 16 MiB a test file may have.
class RealisticTests {
public:
    std::string text(std::size_t shortest, std::size_t longest) {
        static const char* const words[] = {
            "какой",   "город",    "столица",  "река",   "число",    "сколько",     "будет",
            "вопрос",  "ответ",    "верный",   "страна", "океан",    "материк",     "гора",
            "озеро",   "животное", "растение", "учёный", "открытие", "век",         "год",
            "правило", "слово",    "буква",    "звук",   "площадь",  "треугольник", "сумма",
        };
        const std::size_t target =
            std::uniform_int_distribution<std::size_t>(shortest, longest)(engine);
        std::string result;
        std::size_t characters = 0;
        while (characters < target) {
            const std::string word =
                words[std::uniform_int_distribution<std::size_t>(0, std::size(words) - 1)(engine)];
            if (characters > 0) {
                result += ' ';
                ++characters;
            }
            result += word;
            characters += word.size() / 2; // two UTF-8 bytes per Cyrillic letter
        }
        return result;
    }

    void fill(clsTestCase& test, int questions) {
        test.Clear();
        test.Number = "№ 1";
        test.Title = "Проверочный тест";
        for (int k = 0; k < questions; ++k) {
            addQuestion(test);
        }
    }

    void addQuestion(clsTestCase& test) {
        QuestionData question{text(20, 50) + "?", {}};
        for (int j = 0; j < 6; ++j) {
            question.variants.push_back({text(4, 14), j % 3 == 0});
        }
        ::addQuestion(test, question);
    }

private:
    std::mt19937 engine{20260101};
};

// One saved test file per size, made once and removed at exit.
struct SavedTest {
    std::string path;
    std::size_t size = 0;
};

const SavedTest& savedTest(int questions) {
    static std::map<int, SavedTest> files;
    static struct Cleanup {
        ~Cleanup() {
            for (const auto& [count, file] : files) {
                std::remove(file.path.c_str());
            }
        }
    } cleanup;
    auto found = files.find(questions);
    if (found != files.end()) {
        return found->second;
    }
    clsTestCase test;
    RealisticTests().fill(test, questions);
    test.FileName = "/tmp/orvik-bench-" + std::to_string(::getpid()) + "-" +
                    std::to_string(questions) + ".orvik";
    SavedTest file;
    file.path = test.FileName;
    file.size = test.SaveToFile() ? encodeTestFile(test).value().size() : 0;
    return files.emplace(questions, file).first->second;
}

void BM_LoadTestFile(benchmark::State& state) {
    const SavedTest& file = savedTest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto test = std::make_unique<clsTestCase>();
        test->FileName = file.path;
        if (!test->LoadFromFile()) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        test.reset(); // freeing the test is not part of loading it
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
    state.counters["file_MiB"] = static_cast<double>(file.size) / (1024.0 * 1024.0);
}

// The least any loader must do: read the bytes into memory and unshift each of them.
void BM_FloorReadAndUnshift(benchmark::State& state) {
    const SavedTest& file = savedTest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int descriptor = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes(file.size, '\0');
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t read = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (read <= 0) {
                break;
            }
            filled += static_cast<std::size_t>(read);
        }
        ::close(descriptor);
        for (char& byte : bytes) {
            byte = static_cast<char>(static_cast<unsigned char>(byte) - kTestFileShift);
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

void BM_SaveTestFile(benchmark::State& state) {
    clsTestCase test;
    RealisticTests().fill(test, static_cast<int>(state.range(0)));
    test.FileName = savedTest(static_cast<int>(state.range(0))).path;
    const std::size_t size = encodeTestFile(test).value().size();
    for (auto _ : state) {
        if (!test.SaveToFile()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// What durable saving costs the disk: write the same bytes to a new file and flush them.
void BM_FloorWriteAndSync(benchmark::State& state) {
    const SavedTest& file = savedTest(static_cast<int>(state.range(0)));
    const std::string bytes(file.size, 'x');
    const std::string path = file.path + ".floor";
    for (auto _ : state) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written =
            ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        const bool synced = ::fsync(descriptor) == 0;
        ::close(descriptor);
        if (!written || !synced) {
            state.SkipWithError("write failed");
            break;
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

// What building the test's objects costs by itself: a deep copy of the test into a new one, the
// same allocations a load makes, without reading or converting anything.
void BM_FloorCopyTest(benchmark::State& state) {
    clsTestCase source;
    RealisticTests().fill(source, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto copy = std::make_unique<clsTestCase>();
        for (const auto& unit : source.Units) {
            copy->AddUnit();
            unit->CopyTo(*copy->Units.back());
        }
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

void BM_DeleteFirstQuestion(benchmark::State& state) {
    RealisticTests texts;
    clsTestCase test;
    texts.fill(test, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        test.DeleteUnit(1);
        state.PauseTiming();
        texts.addQuestion(test);
        state.ResumeTiming();
    }
}

// Rates are of wall-clock time: saving waits for the disk.
BENCHMARK(BM_FloorReadAndUnshift)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTestFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FloorWriteAndSync)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveTestFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FloorCopyTest)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DeleteFirstQuestion)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
