// Every file command of the window, with each of its file-system calls failing in turn: what the
// caption names, what the test's FileName is and what is on disk after each failure.

#include "editorFixture.h"
#include "testFileMessages.h"
#include "testFileStorage.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <functional>
#include <set>

namespace {

using Answer = Prompts::Answer;

const std::vector<QuestionData> oneQuestion = {{"Столица Франции?", {{"Париж", true}, {"Рим"}}}};
const SystemError injected{SystemError::Kind::DeviceError, 5};

QString captionFor(const QString& file) {
    return QStringLiteral("Orvik конструктор - ") + QDir::toNativeSeparators(file);
}

QByteArray readBytes(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return in.readAll();
}

void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

Prompts::Message errorBox(const QString& text) {
    return {text, QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
            Answer::Ok};
}

// The message of a failed save; the last call of a save makes the replacement durable, so only
// its failure comes after the file was replaced.
Prompts::Message saveFailure(bool replaced) {
    TestFileResult result;
    result.outcome = TestFileResult::Outcome::CannotWrite;
    result.systemError = injected;
    result.replacedAnyway = replaced;
    return errorBox(saveFailureText(result));
}

class FileFaults : public EditorTest {
protected:
    // A new window on the same file system, with the test of `file` open.
    void openFresh(const QString& file) {
        fileSystem.failFromNow(0);
        window = std::make_unique<TfrmMainConstructor>(prompts, fileSystem);
        window->show();
        openFile(file);
    }
    // The same, and the test changed.
    void openChanged(const QString& file) {
        openFresh(file);
        click(QStringLiteral("btnQAdd"));
    }

    // The calls `command` makes when none fails, after `prepare`.
    int callsOf(const std::function<void()>& prepare, const std::function<void()>& command) {
        prepare();
        fileSystem.failFromNow(0);
        command();
        return fileSystem.callsMade();
    }

    // Fails each call of `command` in turn, after a fresh `prepare`; `check` looks at what is
    // left after the n-th of calls failed. command is told n (0 for the run that counts the
    // calls, where none fails) and the number of calls, to script the prompts it expects.
    void failEachCall(const std::function<void()>& prepare,
                      const std::function<void(int n, int calls)>& command,
                      const std::function<void(int n, int calls)>& check) {
        const int calls = callsOf(prepare, [&] { command(0, 0); });
        ASSERT_GT(calls, 0);
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " of " << calls << " fails");
            prepare();
            fileSystem.failFromNow(n);
            command(n, calls);
            ASSERT_TRUE(fileSystem.failed());
            check(n, calls);
            ASSERT_TRUE(prompts.allAnswered());
        }
    }

    std::set<QString> names() const {
        const QStringList list = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        return {list.begin(), list.end()};
    }
};

TEST_F(FileFaults, SaveKeepsTheOldFileAndTheTestMarkedChanged) {
    const QString file = path(QStringLiteral("тест.orvik"));
    writeTestFile(file, oneQuestion);
    const QByteArray oldBytes = readBytes(file);
    const auto prepare = [&] {
        writeBytes(file, oldBytes);
        openChanged(file);
    };
    failEachCall(
        prepare,
        [&](int n, int calls) {
            if (n > 0)
                prompts.expectMessage(saveFailure(n == calls));
            trigger(QStringLiteral("mnuFileSave"));
        },
        [&](int n, int calls) {
            EXPECT_EQ(caption(), captionFor(file) + QStringLiteral(" *"));
            EXPECT_EQ(window->test().FileName, QDir::toNativeSeparators(file).toStdString());
            EXPECT_EQ(readTestFile(file).UnitCount, n == calls ? 2 : 1);
            EXPECT_EQ(names(), std::set<QString>{QStringLiteral("тест.orvik")});
        });
}

// A Save As that fails before the new file is in place keeps the old name; one whose folder
// flush fails after the file was replaced takes the new name, since that file holds the test, and
// stays marked changed, so that Save tries that file again instead of writing over the old one.
TEST_F(FileFaults, SaveAsNamesOnlyAFileThatHoldsTheTest) {
    const QString original = path(QStringLiteral("a.orvik"));
    const QString copy = path(QStringLiteral("b.orvik"));
    writeTestFile(original, oneQuestion);
    const QByteArray originalBytes = readBytes(original);
    const QByteArray copyBytes = QByteArrayLiteral("the copy from before");
    const auto prepare = [&] {
        writeBytes(copy, copyBytes);
        openChanged(original);
    };
    failEachCall(
        prepare,
        [&](int n, int calls) {
            prompts.expectFile(copy);
            if (n > 0)
                prompts.expectMessage(saveFailure(n == calls));
            trigger(QStringLiteral("mnuFileSaveAs"));
        },
        [&](int n, int calls) {
            EXPECT_EQ(readBytes(original), originalBytes);
            if (n < calls) {
                EXPECT_EQ(caption(), captionFor(original) + QStringLiteral(" *"));
                EXPECT_EQ(window->test().FileName,
                          QDir::toNativeSeparators(original).toStdString());
                EXPECT_EQ(readBytes(copy), copyBytes);
                return;
            }
            EXPECT_EQ(caption(), captionFor(copy) + QStringLiteral(" *"));
            EXPECT_EQ(window->test().FileName, QDir::toNativeSeparators(copy).toStdString());
            EXPECT_EQ(readTestFile(copy).UnitCount, 2);
            trigger(QStringLiteral("mnuFileSave"));
            EXPECT_EQ(caption(), captionFor(copy));
            EXPECT_EQ(readBytes(original), originalBytes);
        });
}

TEST_F(FileFaults, OpenLeavesAnEmptyUnnamedTest) {
    const QString first = path(QStringLiteral("first.orvik"));
    const QString second = path(QStringLiteral("second.orvik"));
    writeTestFile(first, oneQuestion);
    writeTestFile(second, {{"Первый", {{"да", true}}}, {"Второй", {{"нет"}}}});
    const QByteArray secondBytes = readBytes(second);
    failEachCall([&] { openFresh(first); },
                 [&](int n, int) {
                     prompts.expectFile(second);
                     if (n > 0)
                         prompts.expectMessage(failedOpen);
                     trigger(QStringLiteral("mnuFileOpen"));
                 },
                 [&](int, int) {
                     EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - "));
                     EXPECT_EQ(window->test().FileName, "");
                     EXPECT_EQ(window->test().UnitCount, 0);
                     EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
                     EXPECT_EQ(readBytes(second), secondBytes);
                 });
}

TEST_F(FileFaults, ImportKeepsTheTestOnScreen) {
    const QString test = path(QStringLiteral("тест.orvik"));
    const QString bank = path(QStringLiteral("bank.gift"));
    writeTestFile(test, oneQuestion);
    writeBytes(bank,
               QByteArray("Столица Франции? {=Париж ~Рим}\n\nСтолица Италии? {=Рим ~Париж}\n"));
    const QString shownCaption = captionFor(test);
    failEachCall(
        [&] { openFresh(test); },
        [&](int n, int) {
            prompts.expectFile([&](QFileDialog& dialog) -> std::optional<QString> {
                dialog.selectNameFilter(QStringLiteral("GIFT (*.gift *.txt)"));
                return bank;
            });
            if (n > 0) {
                prompts.expectMessage(errorBox(QStringLiteral("Не удалось открыть файл\n") +
                                               systemErrorText(injected)));
            }
            trigger(QStringLiteral("mnuFileImport"));
        },
        [&](int, int) {
            EXPECT_EQ(caption(), shownCaption);
            EXPECT_EQ(window->test().FileName, QDir::toNativeSeparators(test).toStdString());
            EXPECT_EQ(window->test().UnitCount, 1);
        });
}

// Export and the PDF write another file: the test, its name and its caption stay as they were,
// and the file written over is replaced only by a complete one.
struct WriteCase {
    const char* name;
    const char* menuItem;
    const char* file;
    std::function<void(ScriptedPrompts&)> beforeFileDialog;
    QString failure;
    QByteArray mark; // found in the complete file
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

const WriteCase writeCases[] = {
    {"Export", "mnuFileExport", "out.gift", [](ScriptedPrompts&) {},
     QStringLiteral("Не удалось сохранить файл"), QByteArray("Столица Франции?")},
    {"Pdf", "mnuFileExportPdf", "out.pdf",
     [](ScriptedPrompts& prompts) {
         prompts.expectMessage({QStringLiteral("Добавить после теста ключ ответов?\n"
                                               "Это те же страницы с отмеченными правильными "
                                               "ответами."),
                                QStringLiteral("Экспорт в PDF"), Prompts::Icon::Question,
                                Prompts::Buttons::YesNoCancel, Answer::No},
                               Answer::No);
     },
     QStringLiteral("Не удалось записать файл PDF"), QByteArrayLiteral("%PDF")},
};

class WriteFaults : public FileFaults, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteFaults, KeepTheOldFileAndTheTestAsTheyWere) {
    const WriteCase& c = GetParam();
    const QString test = path(QStringLiteral("тест.orvik"));
    const QString out = path(QString::fromUtf8(c.file));
    writeTestFile(test, oneQuestion);
    const QByteArray oldBytes = QByteArrayLiteral("the file from before");
    openFile(test);
    const QString shownCaption = caption();
    failEachCall(
        [&] { writeBytes(out, oldBytes); },
        [&](int n, int) {
            c.beforeFileDialog(prompts);
            prompts.expectFile(out);
            if (n > 0)
                prompts.expectMessage(
                    errorBox(c.failure + QLatin1Char('\n') + systemErrorText(injected)));
            trigger(QString::fromUtf8(c.menuItem));
        },
        [&](int n, int calls) {
            EXPECT_EQ(caption(), shownCaption);
            EXPECT_EQ(window->test().FileName, QDir::toNativeSeparators(test).toStdString());
            EXPECT_EQ(window->test().UnitCount, 1);
            if (n < calls)
                EXPECT_EQ(readBytes(out), oldBytes);
            else
                EXPECT_TRUE(readBytes(out).contains(c.mark));
            EXPECT_EQ(names(),
                      (std::set<QString>{QStringLiteral("тест.orvik"), QString::fromUtf8(c.file)}));
        });
}

INSTANTIATE_TEST_SUITE_P(Files, WriteFaults, testing::ValuesIn(writeCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
