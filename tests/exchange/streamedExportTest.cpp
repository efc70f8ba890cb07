// Exports written as they are made: into an output that fails, stopped by their progress, through
// the file-system seam into a file that replaces the old one only when complete, and the ZIP
// writer's archives of many entries.

#include "exchangeTestSupport.h"
#include "failingFileSystem.h"
#include "wholeFile.h"
#include "zipArchive.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// The tests below that check each format loop over this array, so a format missing here is not
// tested for a failing output, for progress or for stopping.
constexpr ExchangeFormat kFormats[] = {ExchangeFormat::Gift, ExchangeFormat::MoodleXml,
                                       ExchangeFormat::Aiken, ExchangeFormat::Qti};

// Questions of one right variant, so that every format takes them all.
clsTestCase manyQuestions(int count) {
    clsTestCase test;
    test.Clear();
    for (int i = 0; i < count; ++i) {
        test.AddUnit();
        // AddUnit appends, so the new question is the last one; the same holds for AddVariant and
        // the variants below.
        clsTestUnit& unit = *test.Units.back();
        unit.Text = "Вопрос номер " + std::to_string(i + 1);
        for (int v = 0; v < 3; ++v) {
            unit.AddVariant();
            unit.Variants.back()->Text = "вариант " + std::to_string(v + 1);
            // The same variant is right and ticked, the other two are neither, so each question
            // has exactly one right answer.
            unit.Variants.back()->Checked = v == 0;
            unit.Variants.back()->Right = v == 0;
        }
    }
    return test;
}

// Takes limit bytes, then refuses every write.
class FullOutput final : public ExportOutput {
public:
    explicit FullOutput(std::size_t limit) : limit(limit) {}
    bool write(std::string_view more) override {
        // full still holds what earlier calls left, so the write that first overflows is not
        // counted, only those after it. With a limit of 10 and writes of 6, 6 and 1 bytes, the
        // second is refused and sets full, and the third makes the count 1.
        writesWhenFull += full ? 1 : 0;
        // A write that does not fit is refused whole and none of its bytes are kept. Once full is
        // set it stays set, so a later write short enough to fit is refused too.
        if (full || bytes.size() + more.size() > limit) {
            full = true;
            return false;
        }
        bytes += more;
        return true;
    }
    std::size_t limit;
    std::string bytes;
    bool full = false;
    int writesWhenFull = 0;
};

TEST(StreamedExport, AnOutputThatFailsStopsTheWriterWithAFailure) {
    const clsTestCase test = manyQuestions(2000);
    for (const ExchangeFormat format : kFormats) {
        // An export without a limit gives the size for this format; half of it makes the output
        // fail when the writer is well under way, not at its first or last write.
        const std::size_t whole = exportTest(format, test).bytes.value().size();
        FullOutput output(whole / 2);
        const ExportResult result = exportTest(format, test, output);
        EXPECT_TRUE(result.outputFailed) << exchangeFormatName(format);
        EXPECT_FALSE(result.failure.empty());
        // A failed output and a stop by the progress callback are told apart: both give a failure
        // text, but only the stop sets cancelled.
        EXPECT_FALSE(result.cancelled);
        // Zero means that nothing was sent after the first refusal, so a writer has to heed the
        // result of its writes as it goes and not only at the end.
        EXPECT_EQ(output.writesWhenFull, 0)
            << exchangeFormatName(format) << ": writes go on after the output failed";
    }
}

TEST(StreamedExport, ProgressCountsUpToTheWholeAndCanStopEachFormat) {
    const clsTestCase test = manyQuestions(5000);
    for (const ExchangeFormat format : kFormats) {
        std::size_t calls = 0;
        std::size_t last = 0;
        std::size_t total = 0;
        StringOutput whole;
        const ExportResult done =
            exportTest(format, test, whole, [&](std::size_t at, std::size_t of) {
                // Positions may repeat but not go back, and they stay below the total, so the
                // callback is not told of the end itself.
                EXPECT_GE(at, last);
                EXPECT_LT(at, of);
                last = at;
                total = of;
                ++calls;
                return true;
            });
        EXPECT_TRUE(done.failure.empty()) << done.failure;
        EXPECT_GT(calls, 10u) << exchangeFormatName(format);
        // The last report has to come late in the work: with a total of 1000 it must be above 900.
        // Reports that cease halfway would fail here.
        EXPECT_GT(last, total * 9 / 10) << exchangeFormatName(format);

        StringOutput part;
        const ExportResult stopped =
            exportTest(format, test, part, [](std::size_t at, std::size_t) { return at == 0; });
        EXPECT_TRUE(stopped.cancelled) << exchangeFormatName(format);
        EXPECT_FALSE(stopped.failure.empty());
        EXPECT_LT(part.bytes.size(), whole.bytes.size() / 2) << exchangeFormatName(format);
    }
}

TEST(StreamedExport, ProgressCanStopEachImport) {
    const clsTestCase test = manyQuestions(5000);
    for (const ExchangeFormat format : kFormats) {
        const std::string bytes = exportTest(format, test).bytes.value();
        std::size_t calls = 0;
        // Import keeps the same contract as export: the position stays below the total and a true
        // result means go on.
        const ImportResult whole = importTest(format, bytes, [&](std::size_t at, std::size_t of) {
            EXPECT_LT(at, of);
            ++calls;
            return true;
        });
        ASSERT_TRUE(whole.test) << exchangeFormatName(format) << whole.failure;
        EXPECT_EQ(whole.test->UnitCount, 5000);
        EXPECT_GT(calls, 10u) << exchangeFormatName(format);

        const ImportResult stopped =
            importTest(format, bytes, [](std::size_t at, std::size_t) { return at == 0; });
        EXPECT_TRUE(stopped.cancelled) << exchangeFormatName(format);
        // A stopped import hands back no test at all, not the questions it had read so far.
        EXPECT_FALSE(stopped.test);
    }
}

TEST(StreamedExport, MessagesBeyondAThousandAreCountedNotKept) {
    // The one good question gives the export something to write, so that it succeeds. It is
    // question 1, and the empty ones added below are questions 2 to 1501.
    clsTestCase test = manyQuestions(1);
    for (int i = 0; i < 1500; ++i) {
        test.AddUnit(); // no variants: each is left out with a message
    }
    const ExportResult result = exportTest(ExchangeFormat::Gift, test);
    ASSERT_TRUE(result.bytes);
    EXPECT_THAT(result.messages, SizeIs(kMaxKeptMessages));
    // The messages kept are the first ones, for questions 2 to 1001, which makes a thousand. The
    // 500 for questions 1002 to 1501 are only counted.
    EXPECT_EQ(result.messages.back().place, "вопрос 1001");
    EXPECT_EQ(result.unkeptMessages.skipped, 500u);
    EXPECT_EQ(result.unkeptMessages.total(), 500u);
}

// Gives each test a folder of its own that holds one file, the old export, so that a test can
// check both the bytes of the target and that no other name has appeared beside it.
class ExportToFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("orvik-export-test-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would add its names to the listing
        // and fail the checks on it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        target = (folder / "bank.xml").string();
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the old bytes are written out before the test body runs.
        std::ofstream(target, std::ios::binary) << oldBytes;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Every name in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

    std::filesystem::path folder;
    std::string target;
    const std::string oldBytes = "the old export";
};

TEST_F(ExportToFile, EveryFailingCallLeavesTheOldFileWholeUntilTheNewOneIsInPlace) {
    // Over a mebibyte, so that the file is written in several parts.
    const clsTestCase test = manyQuestions(6000);
    const std::string expected = exportTest(ExchangeFormat::MoodleXml, test).bytes.value();
    ASSERT_GT(expected.size(), 2u * 1024 * 1024);
    // Both ways of making the temporary are tried: with unnamed files, and with a file system that
    // does not offer them.
    for (const bool unnamed : {true, false}) {
        // Each round makes a later call fail. There is no end condition here: the loop ends at the
        // first round in which the save succeeds and no call failed, which means that failing has
        // passed the last call the save makes.
        for (int failing = 1;; ++failing) {
            // An earlier round may have put the new file in place, so the old bytes are written
            // again before each one.
            std::ofstream(target, std::ios::binary | std::ios::trunc) << oldBytes;
            FailingFileSystem fileSystem(failing);
            fileSystem.withoutUnnamedFiles = !unnamed;
            const ExportResult result =
                exportTestToFile(ExchangeFormat::MoodleXml, test, fileSystem, target);
            const std::string now = readFileBytes(target);
            EXPECT_THAT(names(), ::testing::ElementsAre("bank.xml"))
                << "call " << failing << ": a temporary is left behind";
            // A save survives the failure of a few calls (the look for stale temporaries).
            if (!result.writeError) {
                EXPECT_TRUE(result.failure.empty()) << result.failure;
                EXPECT_EQ(now, expected) << "call " << failing;
                // Success alone does not end the loop, since a save can succeed in spite of a
                // failed call, and calls after that one are still to be tried.
                if (!fileSystem.failed()) {
                    break;
                }
                continue;
            }
            EXPECT_FALSE(result.failure.empty());
            // The folder's flush comes after the new file has replaced the old one.
            EXPECT_TRUE(now == oldBytes || now == expected) << "call " << failing;
            // Ends the test if saves keep reporting errors, as the loop would otherwise have no
            // end.
            ASSERT_LT(failing, 100);
        }
    }
}

TEST_F(ExportToFile, AStoppedExportLeavesTheOldFileAndNothingElse) {
    const clsTestCase test = manyQuestions(5000);
    for (const ExchangeFormat format : kFormats) {
        // The count starts again for each format. Four reports are let through and the fifth stops
        // the export, so the stop comes after the work has begun.
        std::size_t calls = 0;
        const ExportResult result =
            exportTestToFile(format, test, systemFileSystem(), target,
                             [&](std::size_t, std::size_t) { return ++calls < 5; });
        EXPECT_TRUE(result.cancelled) << exchangeFormatName(format);
        EXPECT_FALSE(result.writeError);
        // The target is not restored between formats, so damage done by one of them would also
        // show in the rounds after it.
        EXPECT_EQ(readFileBytes(target), oldBytes) << exchangeFormatName(format);
        EXPECT_THAT(names(), ::testing::ElementsAre("bank.xml"));
    }
}

TEST(ZipWriter, ManyEntriesEmptyOnesAndLongOnesReadBack) {
    // Beyond 65,535 entries the archive needs its ZIP64 end records.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 70000; ++i) {
        files.emplace_back("items/item" + std::to_string(i) + ".xml", std::to_string(i));
    }
    files.emplace_back("empty.xml", "");
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 engine(7);
    // Three mebibytes of random bytes hardly compress, so this entry stays long in the archive
    // whichever way it is stored.
    std::string noise(3 * 1024 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(engine());
    }
    files.emplace_back("noise.bin", noise);

    const std::optional<std::string> zip = writeZip(files);
    ASSERT_TRUE(zip);
    std::string error;
    const auto archive = ZipReader::open(*zip, error);
    ASSERT_TRUE(archive) << error;
    // The first entries, those on both sides of the 16-bit limit and the last numbered one.
    // Indexes start at 0, so item65535 is the 65,536th entry.
    for (const int i : {0, 1, 65534, 65535, 65536, 69999}) {
        EXPECT_EQ(archive->read("items/item" + std::to_string(i) + ".xml", error),
                  std::to_string(i))
            << error;
    }
    // An entry that could not be read would give no value, which does not equal an empty string,
    // so this tells an empty entry from a missing one.
    EXPECT_EQ(archive->read("empty.xml", error), "") << error;
    EXPECT_EQ(archive->read("noise.bin", error), noise) << error;
}

} // namespace
