// orvik-convert itself: run as a user runs it, its exit statuses, messages and files.

#include "exchangeTestSupport.h"
#include "mainUnit.h"
#include "testData.h"
#include "testFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

using ::testing::HasSubstr;

// A status of -1 stands for a run that gave no exit status, so it matches none of the statuses 0,
// 1 and 2 that the tests expect.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Gives each test a folder of its own and runs the real program through the shell, so what is
// checked is what a user would see: exit status, printed text and files left behind.
class ConvertCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("orvik-convert-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring in old files and spoil
        // the checks for files that must not exist.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the program is started.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // The program with these arguments, after the shell commands of prefix; standard output and
    // error together.
    static ProgramRun run(const std::string& arguments, const std::string& prefix = {}) {
        // The arguments reach the shell as they are, so file names in them should come from
        // quoted(). The redirection comes last and applies to the program, which puts its messages
        // and errors into the same pipe.
        const std::string command =
            prefix + std::string("'") + ORVIK_CONVERT + "' " + arguments + " 2>&1";
        ProgramRun result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return result;
        }
        char buffer[4096];
        std::size_t got = 0;
        // Reads to the end of the output before pclose; closing earlier could cut off a program
        // that is still writing and change its exit status.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.output.append(buffer, got);
        }
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not an exit code: the code has to be taken out of it, and
        // it has one only if the process ended by exiting.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Appended in place: "'" + path(name) makes g++ 12 at -O3 report a false -Wrestrict.
    std::string quoted(const std::string& name) const {
        // Parentheses matter here: with braces the initializer-list constructor would be chosen
        // and give two characters, the one with code 1 and the quote.
        std::string text(1, '\'');
        text += path(name);
        text += '\'';
        return text;
    }

    std::filesystem::path folder;
};

constexpr const char* kGift = "Столица? {=Париж ~Лион}\n\nЭссе {}\n";

TEST_F(ConvertCommand, GiftToOrvikReportsEachSkippedQuestionAndWritesATestFile) {
    write("bank.gift", kGift);
    const ProgramRun result = run(quoted("bank.gift") + " " + quoted("test.orvik"));
    // A skipped question does not make the run fail: the status is 0 as long as something was
    // converted.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("bank.gift: строка 3: пропущено: вопрос не импортирован"));
    clsTestCase test;
    test.Clear();
    // LoadFromFile takes no path, so the file to read is set in FileName beforehand.
    test.FileName = path("test.orvik");
    ASSERT_TRUE(test.LoadFromFile());
    ASSERT_EQ(test.UnitCount, 1);
    EXPECT_EQ(questionOf(test, 1).text, "Столица?");
}

TEST_F(ConvertCommand, OrvikToEachFormatAndBack) {
    write("bank.gift", kGift);
    ASSERT_EQ(run(quoted("bank.gift") + " " + quoted("test.orvik")).status, 0);
    // The extension alone names the format in both directions here. The way back adds .orvik to
    // the whole name, as in out.gift.orvik, so the three results do not overwrite each other.
    for (const char* target : {"out.gift", "out.xml", "out.zip"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(run(quoted("test.orvik") + " " + quoted(target)).status, 0);
        const ProgramRun back = run(quoted(target) + " " + quoted(std::string(target) + ".orvik"));
        EXPECT_EQ(back.status, 0) << back.output;
    }
    // A .txt output may be GIFT or Aiken, so the format has to be given. Reading out.txt back
    // needs no option, because its content shows which of them it is.
    EXPECT_EQ(run("--to aiken " + quoted("test.orvik") + " " + quoted("out.txt")).status, 0);
    EXPECT_EQ(run(quoted("out.txt") + " " + quoted("aiken.orvik")).status, 0);
}

TEST_F(ConvertCommand, UsageErrorsExitWithTwo) {
    write("bank.gift", kGift);
    write("unknown.xml", "<html/>");
    struct Case {
        std::string arguments;
        const char* message;
    };
    // Each case is a mistake in the command line itself or a format that cannot be told, which
    // gives status 2, unlike the status 1 of a failed read or write. The message must name the
    // culprit, such as «csv», or the option that would settle the matter.
    const Case cases[] = {
        {"", "два имени файла"},
        {quoted("bank.gift"), "два имени файла"},
        {"--from csv " + quoted("bank.gift") + " x.orvik", "«csv»"},
        {"--bogus " + quoted("bank.gift") + " x.orvik", "--bogus"},
        {quoted("bank.gift") + " " + quoted("out.txt"), "--to gift или --to aiken"},
        {quoted("unknown.xml") + " " + quoted("out.orvik"), "--from moodlexml или --from qti"},
        {quoted("bank.gift") + " out.csv", "формат нельзя определить по имени файла"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_THAT(result.output, HasSubstr(c.message)) << c.arguments;
    }
    // Among the cases, the one reading unknown.xml names this output; its input exists, yet
    // nothing is written because its format stays unknown.
    EXPECT_FALSE(std::filesystem::exists(path("out.orvik")));
}

TEST_F(ConvertCommand, HelpAndVersion) {
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, HasSubstr("Использование: orvik-convert"));
    const ProgramRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so any further line, on standard error too, would fail the
    // test.
    EXPECT_EQ(version.output, "orvik-convert 1.0.0.0\n");
}

TEST_F(ConvertCommand, NothingConvertedOrUnreadableExitsWithOneAndWritesNothing) {
    write("essays.gift", "Эссе {}\n");
    // An essay is the whole bank, so after skipping it nothing is left to write. That is a
    // failure, and no empty test file is made.
    const ProgramRun nothing = run(quoted("essays.gift") + " " + quoted("out.orvik"));
    EXPECT_EQ(nothing.status, 1);
    EXPECT_THAT(nothing.output, HasSubstr("нет ни одного вопроса"));
    EXPECT_FALSE(std::filesystem::exists(path("out.orvik")));

    const ProgramRun missing = run(quoted("missing.gift") + " " + quoted("out.orvik"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, HasSubstr("не удалось прочитать: Файл не найден."));
    // Differs from the case above in that the folder is missing as well, and the message has to
    // say so instead of reporting a missing file.
    const ProgramRun noFolder = run(quoted("missing/bank.gift") + " " + quoted("out.orvik"));
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_THAT(noFolder.output, HasSubstr("не удалось прочитать: Папка не найдена."));

    // The extension settles the format, so the command line is right, and the failure comes from
    // the content: status 1, not 2.
    write("foreign.orvik", "not a test file");
    const ProgramRun foreign = run(quoted("foreign.orvik") + " " + quoted("out.gift"));
    EXPECT_EQ(foreign.status, 1);
    EXPECT_FALSE(std::filesystem::exists(path("out.gift")));
}

// More messages than an import keeps: those only counted are in the count of the rest.
TEST_F(ConvertCommand, ThousandsOfQuestionsLeftOutAreReportedInAFewHundredLinesAndACount) {
    std::string gift;
    for (int i = 0; i < 2500; ++i) {
        gift += "Эссе {}\n\n";
    }
    // The one question that can be imported; without it the run would end with status 1, as for a
    // bank of essays alone.
    gift += "Выбор {=да ~нет}\n";
    write("essays.gift", gift);
    const ProgramRun result = run(quoted("essays.gift") + " " + quoted("out.orvik"));
    EXPECT_EQ(result.status, 0);
    // The first 300 messages take a line each and one more line counts the rest: 2500 - 300 = 2200
    // skipped, 301 lines in all.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 301);
    EXPECT_THAT(result.output,
                HasSubstr("essays.gift: … и ещё 2200 (пропущено: 2200, предупреждений: 0, "
                          "замечаний: 0)\n"));
}

TEST_F(ConvertCommand, AnOutputThatCannotBeWrittenExitsWithOne) {
    write("bank.gift", kGift);
    // A folder stands under the output's name, so the format is still known from .xml and the
    // failure comes from the write itself.
    std::filesystem::create_directories(folder / "folder.xml");
    const ProgramRun intoFolder = run(quoted("bank.gift") + " " + quoted("folder.xml"));
    EXPECT_EQ(intoFolder.status, 1);
    EXPECT_THAT(intoFolder.output, HasSubstr("не удалось записать"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.xml"));
    for (const char* name : {"missing/out.xml", "missing/out.orvik"}) {
        EXPECT_EQ(run(quoted("bank.gift") + " " + quoted(name)).status, 1) << name;
    }
    // The program does not create a missing folder for its output.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ConvertCommand, AWriteBeyondTheFileSizeLimitLeavesTheOldOutputAsItWas) {
    // Forty questions of about 65 bytes each make a bank of some 2600 bytes, so their texts cannot
    // fit into the 512 bytes allowed below.
    std::string bank;
    for (int i = 0; i < 40; ++i) {
        bank += "Вопрос номер " + std::to_string(i) + "? {=да ~нет ~может быть}\n\n";
    }
    write("bank.gift", bank);
    write("old.xml", "old");
    write("old.orvik", "old");
    // Both kinds of output are tried, an exchange format and a test file, and each must keep the
    // old content when the new one fails.
    for (const char* name : {"old.xml", "old.orvik"}) {
        // One block of 512 bytes: the new file cannot be written whole.
        const ProgramRun result = run(quoted("bank.gift") + " " + quoted(name), "ulimit -f 1 && ");
        EXPECT_EQ(result.status, 1) << name << ": " << result.output;
        EXPECT_THAT(result.output, HasSubstr("не удалось записать"));
        EXPECT_EQ(readFileBytes(path(name)), "old");
    }
    // Nothing half-written is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              3);
}

TEST_F(ConvertCommand, AConversionToATestFileTooLargeToOpenWritesNothing) {
    // The bank itself can be imported; the limit is met on the way out, when the test file would
    // take 16,4 МБ. The message therefore names the output and not the input.
    write("bank.gift", giftTooLargeForATestFile());
    const ProgramRun result = run(quoted("bank.gift") + " " + quoted("out.orvik"));
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr("out.orvik: тест не записан: Тест слишком велик для "
                                         "файла теста: файл занял бы 16,4 МБ"));
    EXPECT_FALSE(std::filesystem::exists(path("out.orvik")));
}

TEST_F(ConvertCommand, ThousandsOfMessagesAreReportedAsAFewHundredAndACount) {
    clsTestCase test;
    test.Clear();
    for (int i = 0; i < 1000; ++i) {
        test.AddUnit(); // an empty question: not exported, with a message
    }
    // With one question that can be exported, the run ends with status 0 despite the thousand left
    // out.
    addQuestion(test, {"Вопрос", {{"да", true}, {"нет", false}}});
    write("test.orvik", encodeTestFile(test).value());
    const ProgramRun result = run(quoted("test.orvik") + " " + quoted("out.xml"));
    EXPECT_EQ(result.status, 0);
    // Compared line by line, since a failure would otherwise print all of them.
    std::vector<std::string> lines;
    std::istringstream output(result.output);
    for (std::string line; std::getline(output, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 301u);
    // Question numbers start at 1, so the last message printed in full, at index 299, is about
    // question 300. The count after it covers the other 1000 - 300 = 700.
    EXPECT_THAT(lines[299], HasSubstr("test.orvik: вопрос 300: пропущено: "));
    EXPECT_THAT(lines[300], HasSubstr("test.orvik: … и ещё 700 (пропущено: 700, "
                                      "предупреждений: 0, замечаний: 0)"));
}

TEST_F(ConvertCommand, TheInputIsNeverItsOwnOutput) {
    write("bank.gift", kGift);
    // The link has another name but leads to the same file, so comparing the two paths as text
    // would not be enough to notice it.
    std::filesystem::create_symlink(path("bank.gift"), folder / "link.gift");
    for (const char* output : {"bank.gift", "link.gift"}) {
        const ProgramRun result = run(quoted("bank.gift") + " " + quoted(output));
        EXPECT_EQ(result.status, 2) << output;
        EXPECT_THAT(result.output, HasSubstr("тот же файл")) << output;
    }
    // The refusal has to come before the output is opened, or the bank would already be emptied.
    EXPECT_EQ(readFileBytes(path("bank.gift")), kGift);
}

TEST_F(ConvertCommand, AFailedWriteSaysWhy) {
    write("bank.gift", kGift);
    // The folder is missing for both kinds of output, and each has to give the reason and not just
    // the fact that writing failed.
    for (const char* name : {"missing/out.xml", "missing/out.orvik"}) {
        const ProgramRun result = run(quoted("bank.gift") + " " + quoted(name));
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_THAT(result.output, HasSubstr("Папка не найдена.")) << name;
    }
}

TEST_F(ConvertCommand, AFailedWriteLeavesTheOldOutputAsItWas) {
    write("bank.gift", kGift);
    std::filesystem::create_directories(folder / "locked");
    std::ofstream((folder / "locked" / "old.xml").string()) << "old";
    std::ofstream((folder / "locked" / "old.orvik").string()) << "old";
    // Without the write permission no entry can be created or replaced in the folder, while read
    // and execute still let the test read the old files. These files must therefore be made before
    // this call. They stay writable themselves, so status 1 also shows that the program does not
    // simply overwrite an output in place.
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    // Permission bits do not stop root, so the writes below would succeed and the expectations
    // would not hold.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    for (const char* name : {"locked/old.xml", "locked/old.orvik"}) {
        const ProgramRun result = run(quoted("bank.gift") + " " + quoted(name));
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_THAT(result.output, HasSubstr("не удалось записать"));
        EXPECT_EQ(readFileBytes(path(name)), "old");
    }
}

} // namespace
