/*
 * Checks how readCommandLine turns a program's arguments into a CommandLine: either values to
 * start with, or an exit status and a message for the user. A table covers the file argument and
 * unknown options under the default parameters, then separate tests switch on --results and
 * --results-service through the optional parameters. Relative paths are expected back as absolute
 * ones, resolved against the current folder.
 */
#include "commandLine.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments; // after the program's name
    // Stays empty on a usage error even when a file was named: -x with /tmp/a.orvik expects none.
    std::optional<QString> file;
    // Empty means the program goes on to start; the rows that must stop it expect 2.
    std::optional<int> exitStatus;
    // Left empty where the error's wording is not pinned down: every string starts with an empty
    // one, so only the message's shape is checked then.
    QString messageStart;
};

const CommandLineCase commandLineCases[] = {
    {"Nothing", {}, std::nullopt, std::nullopt, {}},
    {"OneFile",
     {QStringLiteral("/tmp/тест.orvik")},
     QStringLiteral("/tmp/тест.orvik"),
     std::nullopt,
     {}},
    {"RelativeFileMadeAbsolute",
     {QStringLiteral("сам/тест.orvik")},
     QDir::current().absoluteFilePath(QStringLiteral("сам/тест.orvik")),
     std::nullopt,
     {}},
    {"FileAfterDoubleDash",
     {QStringLiteral("--"), QStringLiteral("/tmp/-a.orvik")},
     QStringLiteral("/tmp/-a.orvik"),
     std::nullopt,
     {}},
    {"TwoFiles",
     {QStringLiteral("/tmp/a.orvik"), QStringLiteral("/tmp/b.orvik")},
     std::nullopt,
     2,
     QStringLiteral("Можно открыть только один файл.")},
    {"UnknownOption", {QStringLiteral("--print")}, std::nullopt, 2, {}},
    {"UnknownShortOption",
     {QStringLiteral("-x"), QStringLiteral("/tmp/a.orvik")},
     std::nullopt,
     2,
     {}},
};

class ReadCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLine, GivesTheFileOrEndsWithTheUsageLine) {
    const CommandLineCase& c = GetParam();
    const CommandLine read =
        readCommandLine(QStringList{QStringLiteral("OrvikViewer")} + c.arguments,
                        QStringLiteral("Прохождение тестов."));
    EXPECT_EQ(read.file, c.file);
    EXPECT_EQ(read.exitStatus, c.exitStatus);
    if (!c.exitStatus) {
        EXPECT_TRUE(read.message.isEmpty()) << read.message.toStdString();
        return;
    }
    EXPECT_TRUE(read.message.startsWith(c.messageStart)) << read.message.toStdString();
    // The error on its own line, then the usage line, which names the file argument.
    const QStringList lines = read.message.trimmed().split(u'\n');
    // trimmed() has dropped any final line break, which would otherwise count as a third, empty
    // line.
    ASSERT_EQ(lines.size(), 2) << read.message.toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("[файл]"))) << lines[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arguments, ReadCommandLine, testing::ValuesIn(commandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Only the runner takes --results; it names a folder that is there.
TEST(ReadCommandLine, ResultsNamesAnExistingFolderOrIsAUsageError) {
    const QString program = QStringLiteral("OrvikViewer");
    const QString description = QStringLiteral("Прохождение тестов.");
    const QString here = QDir::currentPath();

    // The third argument turns --results on. Both the "." and the bare a.orvik are resolved
    // against the current folder.
    const CommandLine named = readCommandLine(
        {program, QStringLiteral("--results"), QStringLiteral("."), QStringLiteral("a.orvik")},
        description, true);
    EXPECT_EQ(named.exitStatus, std::nullopt);
    EXPECT_EQ(named.resultsFolder, here);
    EXPECT_EQ(named.file, QDir(here).absoluteFilePath(QStringLiteral("a.orvik")));

    // The --option=value form; the message repeats the path that was given.
    const CommandLine missing = readCommandLine(
        {program, QStringLiteral("--results=/nonexistent/класс")}, description, true);
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_TRUE(missing.message.startsWith(
        QStringLiteral("Папка результатов не найдена: /nonexistent/класс\n")))
        << missing.message.toStdString();

    EXPECT_EQ(readCommandLine({program, QStringLiteral("--results")}, description, true).exitStatus,
              2);
    // The folder exists, so the refusal can only come from the option being off without the third
    // argument.
    EXPECT_EQ(
        readCommandLine({program, QStringLiteral("--results"), QStringLiteral(".")}, description)
            .exitStatus,
        2)
        << "the editor takes no results folder";
}

} // namespace

namespace {

// all_of is true for an empty range, so the empty name needs its own test. orvik-submit passes; "a
// b" fails at the space.
bool onlyLetters(const QString& service) {
    return !service.isEmpty() && std::all_of(service.begin(), service.end(),
                                             [](QChar c) { return c.isLetter() || c == u'-'; });
}

// --results-service is taken where the program gives a check for the name; a name it refuses is
// a usage error.
TEST(ReadCommandLine, ResultsServiceIsANameTheCheckAcceptsOrAUsageError) {
    const QString program = QStringLiteral("OrvikViewer");
    const QString description = QStringLiteral("Прохождение тестов.");
    // Results folders are allowed in each call, so the check alone decides whether a service is
    // taken.
    const auto read = [&](const QStringList& arguments, ServiceNameCheck check) {
        return readCommandLine(QStringList{program} + arguments, description, true, check);
    };

    const CommandLine named =
        read({QStringLiteral("--results-service"), QStringLiteral("orvik-submit")}, onlyLetters);
    EXPECT_EQ(named.exitStatus, std::nullopt) << named.message.toStdString();
    EXPECT_EQ(named.resultsService, QStringLiteral("orvik-submit"));
    // An option not given yields no value, not an empty name.
    EXPECT_EQ(read({}, onlyLetters).resultsService, std::nullopt);

    const CommandLine refused =
        read({QStringLiteral("--results-service=a b"), QStringLiteral("t.orvik")}, onlyLetters);
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_TRUE(refused.message.startsWith(
        QStringLiteral("Недопустимое имя службы сервера результатов: «a b».\n")))
        << refused.message.toStdString();
    EXPECT_EQ(read({QStringLiteral("--results-service")}, onlyLetters).exitStatus, 2);
    // The name x would pass onlyLetters; it is the null check that makes this a usage error.
    EXPECT_EQ(read({QStringLiteral("--results-service"), QStringLiteral("x")}, nullptr).exitStatus,
              2)
        << "a program without the check takes no service";
}

} // namespace
