/*
 * Drives the editor window through its file commands and checks the caption, the model and the
 * file on disk after each. A test first queues in prompts the answers to the dialogs and messages
 * it expects, then triggers the command, because the prompts come up while the command runs. One
 * table crosses the unsaved-changes question with New, Open and closing; another feeds Open files
 * that the reader refuses. The single tests cover saving, names, cancelled dialogs, Exit and
 * shortcuts. Saved files are read back with readTestFile, so the result does not rest on the
 * window's own state.
 */
#include "editorFixture.h"
#include "testFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

using FileCommands = EditorTest;
using Answer = Prompts::Answer;

// Caption of a test without a file name. The trailing space belongs to it, since the name would
// follow there; a changed test adds " *" after that.
const QString emptyCaption = QStringLiteral("Orvik конструктор - ");

// The folder of the file is gone.
const Prompts::Message failedSave{QStringLiteral("Не удалось сохранить файл\nПапка не найдена."),
                                  QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                                  Prompts::Buttons::Ok, Answer::Ok};

// The caption is expected with the platform's separators, while the paths here are joined with
// "/": on Windows "C:/t/a.orvik" has to appear as "C:\t\a.orvik".
QString captionFor(const QString& file) {
    return QStringLiteral("Orvik конструктор - ") + QDir::toNativeSeparators(file);
}

// The unsaved-changes question of New, Open and closing, on every path.
enum class Command { New, Open, Close };
// What happens to the save dialog: None means that it must not open, Dismissed closes it without a
// file, Chosen gives it the file of the test.
enum class SaveDialogRun { None, Dismissed, Chosen };

// One path through the question. The fields up to saveFails set up the state and the replies;
// goesOn and written are the outcome to check.
struct UnsavedCase {
    const char* name;
    bool changed;
    bool named; // the test already has a file name
    // Used only when changed is set; without a change no question is expected, so the Ok of the
    // Unchanged row is never given.
    Answer answer;
    SaveDialogRun dialog;
    // The folder is removed before the command, so a save into it cannot succeed.
    bool saveFails;
    bool goesOn;  // New and Open clear the test, closing closes the window
    bool written; // the changed test reaches the file
};

// A row with a name has no save dialog, as Yes writes to the known file. Example:
// YesUnnamedSaveFails adds a question, answers Yes, picks a file in the removed folder and gets
// the failure message; the command then stops and the question stays in the window.
const UnsavedCase unsavedCases[] = {
    {"Unchanged", false, false, Answer::Ok, SaveDialogRun::None, false, true, false},
    {"CancelUnnamed", true, false, Answer::Cancel, SaveDialogRun::None, false, false, false},
    {"CancelNamed", true, true, Answer::Cancel, SaveDialogRun::None, false, false, false},
    {"NoUnnamed", true, false, Answer::No, SaveDialogRun::None, false, true, false},
    {"NoNamed", true, true, Answer::No, SaveDialogRun::None, false, true, false},
    {"YesUnnamedDialogDismissed", true, false, Answer::Yes, SaveDialogRun::Dismissed, false, false,
     false},
    {"YesUnnamedSaved", true, false, Answer::Yes, SaveDialogRun::Chosen, false, true, true},
    {"YesUnnamedSaveFails", true, false, Answer::Yes, SaveDialogRun::Chosen, true, false, false},
    {"YesNamedSaved", true, true, Answer::Yes, SaveDialogRun::None, false, true, true},
    {"YesNamedSaveFails", true, true, Answer::Yes, SaveDialogRun::None, true, false, false},
};

// The parameter is a tuple because testing::Combine yields one for each pair of command and row.
class UnsavedChanges : public EditorTest,
                       public testing::WithParamInterface<std::tuple<Command, UnsavedCase>> {};

TEST_P(UnsavedChanges, AskAndGoOnOnlyWhenNothingIsLost) {
    const auto [command, c] = GetParam();
    // A folder that can be removed makes the later save fail.
    const QString subfolder = path(QStringLiteral("sub"));
    // Needed by the failing rows too: a named one saves here once before its folder is taken away.
    ASSERT_TRUE(QDir().mkpath(subfolder));
    const QString file = subfolder + QStringLiteral("/test.orvik");
    // The name is given through a real save while the test is still empty. The file therefore
    // holds 0 questions, which the check on disk below uses to tell the old contents from the new.
    if (c.named) {
        prompts.expectFile(file);
        trigger(QStringLiteral("mnuFileSave"));
        ASSERT_EQ(caption(), captionFor(file));
    }
    // Adds the only question of the test, so a UnitCount of 1 below means that the change is still
    // there.
    if (c.changed)
        click(QStringLiteral("btnQAdd"));
    // Has to come after the naming save, which needs the folder, and before the command. The file
    // saved earlier disappears with the folder.
    if (c.saveFails) {
        ASSERT_TRUE(QDir(subfolder).removeRecursively());
    }
    // Taken after the change, so it includes the " *" of a changed test.
    const QString captionBefore = caption();

    // The replies are queued in the order in which the command needs them: question, save dialog,
    // failure message, open dialog. For Open with YesUnnamedSaved the first expectFile answers the
    // save dialog and the second dismisses the open dialog.
    if (c.changed)
        prompts.expectMessage(unsavedQuestion, c.answer);
    if (c.dialog == SaveDialogRun::Dismissed)
        prompts.expectFile(std::nullopt);
    if (c.dialog == SaveDialogRun::Chosen)
        prompts.expectFile(file);
    if (c.saveFails)
        prompts.expectMessage(failedSave);
    // Open gets to its own dialog only when the question lets it go on. Dismissing it there shows
    // what the question alone did to the test.
    if (c.goesOn && command == Command::Open)
        prompts.expectFile(std::nullopt);

    bool closed = false;
    switch (command) {
    case Command::New:
        trigger(QStringLiteral("mnuFileNew"));
        break;
    case Command::Open:
        trigger(QStringLiteral("mnuFileOpen"));
        break;
    case Command::Close:
        // QWidget::close returns false when the window refuses the close event, which is how
        // Cancel or a failed save shows here.
        closed = window->close();
        break;
    }

    if (command == Command::Close) {
        EXPECT_EQ(closed, c.goesOn);
        EXPECT_EQ(window->isVisible(), !c.goesOn);
    } else if (command == Command::Open && c.goesOn) {
        // The open dialog was dismissed: the test stays, saved when the answer was Yes.
        EXPECT_EQ(window->test().UnitCount, c.changed ? 1 : 0);
        // After YesNamedSaved the " *" is gone; after NoNamed the caption still has it, because No
        // followed by a dismissed dialog neither saves nor drops the change.
        EXPECT_EQ(caption(), c.written ? captionFor(file) : captionBefore);
    } else if (c.goesOn) {
        // Only New gets here: closing and a continued Open have their own branches above.
        EXPECT_EQ(window->test().UnitCount, 0);
        EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
        EXPECT_EQ(caption(), emptyCaption);
        EXPECT_TRUE(window->test().FileName.empty());
    }
    // Not an else: a stopped Close has been through its branch above and needs these checks as
    // well, while a stopped New or Open is checked only here.
    if (!c.goesOn) {
        EXPECT_EQ(window->test().UnitCount, c.changed ? 1 : 0);
        EXPECT_EQ(caption(), captionBefore);
        // In YesUnnamedSaveFails a file was chosen, yet the name must remain empty because nothing
        // was written under it.
        EXPECT_EQ(window->test().FileName.empty(), !c.named) << "the name from before stays";
        EXPECT_TRUE(window->isVisible());
    }
    // 1 question on disk means the changed test was written, 0 means the file is still the one
    // from the naming save. A named row whose save fails matches no branch, as its file went with
    // the folder. An unnamed row that wrote nothing must not have created the file.
    if (c.written) {
        EXPECT_EQ(readTestFile(file).UnitCount, 1);
    } else if (c.named && !c.saveFails) {
        EXPECT_EQ(readTestFile(file).UnitCount, 0) << "the file keeps what was saved before";
    } else if (!c.named) {
        EXPECT_FALSE(QFile::exists(file));
    }
}

// GoogleTest needs unique names of letters, digits and underscores. The array is indexed by the
// enum value, so its order must follow Command: Open with the row CancelNamed gives
// "OpenCancelNamed".
std::string unsavedCaseName(const testing::TestParamInfo<std::tuple<Command, UnsavedCase>>& info) {
    static const char* const commands[] = {"New", "Open", "Close"};
    return std::string(commands[static_cast<int>(std::get<0>(info.param))]) +
           std::get<1>(info.param).name;
}

// Three commands times ten rows make 30 tests; a new row is run with all three commands.
INSTANTIATE_TEST_SUITE_P(Paths, UnsavedChanges,
                         testing::Combine(testing::Values(Command::New, Command::Open,
                                                          Command::Close),
                                          testing::ValuesIn(unsavedCases)),
                         unsavedCaseName);

TEST_F(FileCommands, SaveWithAFileNameWritesWithoutADialog) {
    openTest({{"Было", {}}});
    const QString file = path(QStringLiteral("opened.orvik"));
    question()->moveCursor(QTextCursor::End);
    typeText(question(), QStringLiteral(" и есть"));
    ASSERT_EQ(caption(), captionFor(file) + QStringLiteral(" *"));
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_EQ(caption(), captionFor(file));
    // The count includes the dialog in which openTest picked the file, so the save added none.
    EXPECT_EQ(prompts.fileDialogs, 1) << "only the open dialog";
    EXPECT_EQ(readTestFile(file).Units[0]->Text, "Было и есть");

    // An unchanged test is saved too.
    ASSERT_TRUE(QFile::remove(file));
    // With the file removed first, a Save that skipped an unchanged test would leave it missing.
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_TRUE(QFile::exists(file));
}

// Three runs of Save As: a first name, a dismissed dialog, then a second name. The question added
// after the first run tells the two files apart.
TEST_F(FileCommands, SaveAsAlwaysAsksAndPresetsTheLastChoice) {
    const QString first = path(QStringLiteral("first.orvik"));
    const QString second = path(QStringLiteral("second.orvik"));
    // The callback gets the open dialog, so its settings can be checked before the choice is
    // returned. The return type is spelled out because a plain QString return would otherwise be
    // deduced.
    prompts.expectFile([&](QFileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveDialog"));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), (QStringList{QStringLiteral("Orvik файлы (*.orvik)"),
                                                     QStringLiteral("Все файлы (*)")}));
        // Qt appends this suffix to a typed name that has none: "lesson" becomes "lesson.orvik".
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("orvik"));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite))
            << "replacing an existing file is asked first";
        return first;
    });
    trigger(QStringLiteral("mnuFileSaveAs"));
    EXPECT_EQ(caption(), captionFor(first));
    EXPECT_TRUE(QFile::exists(first));

    click(QStringLiteral("btnQAdd"));
    prompts.expectFile([&](QFileDialog& dialog) -> std::optional<QString> {
        // value(0) gives an empty string for an empty selection, so a missing preset fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(dialog.selectedFiles().value(0), first);
        return std::nullopt;
    });
    trigger(QStringLiteral("mnuFileSaveAs"));
    EXPECT_EQ(caption(), captionFor(first) + QStringLiteral(" *")) << "dismissed: nothing changes";
    EXPECT_EQ(readTestFile(first).UnitCount, 0);

    prompts.expectFile(second);
    trigger(QStringLiteral("mnuFileSaveAs"));
    EXPECT_EQ(caption(), captionFor(second));
    // The new file has the added question and the first one still has none: Save As writes only to
    // the file just chosen.
    EXPECT_EQ(readTestFile(second).UnitCount, 1);
    EXPECT_EQ(readTestFile(first).UnitCount, 0);
    EXPECT_EQ(prompts.fileDialogs, 3);
}

// Sends line breaks, several right answers, a question without answers and the test's parameters
// through Save and the reader.
TEST_F(FileCommands, SavedFileReadsBackWithTheModel) {
    addQuestion({"Сколько будет\n2 + 2?", {{"три"}, {"четыре", true}}});
    addQuestion({"Какие числа чётные?", {{"2", true}, {"3"}, {"8", true}}});
    addQuestion({"Без вариантов", {}});
    prompts.expectDialog([](QDialog& dialog) {
        auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        number->setText(QStringLiteral("5-Б"));
        title->setText(QStringLiteral("Арифметика"));
        // Only this box is cleared, so RandomUnits must come back false and RandomVariants true;
        // swapping the two flags would fail below.
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
        return true;
    });
    click(QStringLiteral("btnQParam"));
    const QString file = path(QStringLiteral("arifmetika.orvik"));
    prompts.expectFile(file);
    trigger(QStringLiteral("mnuFileSave"));
    ASSERT_EQ(caption(), captionFor(file));

    const clsTestCase saved = readTestFile(file);
    EXPECT_EQ(saved.Number, "5-Б");
    EXPECT_EQ(saved.Title, "Арифметика");
    EXPECT_FALSE(saved.RandomUnits);
    EXPECT_TRUE(saved.RandomVariants);
    ASSERT_EQ(saved.UnitCount, 3);
    // The question went in with "\n" and is stored with "\r\n".
    EXPECT_EQ(saved.Units[0]->Text, "Сколько будет\r\n2 + 2?");
    // Gathered into pairs so that one comparison covers the number, order, text and right mark of
    // the answers.
    std::vector<std::pair<std::string, bool>> variants;
    for (const auto& variant : saved.Units[1]->Variants) {
        EXPECT_EQ(variant->Right, variant->Checked);
        variants.emplace_back(variant->Text, variant->Right);
    }
    EXPECT_EQ(variants,
              (std::vector<std::pair<std::string, bool>>{{"2", true}, {"3", false}, {"8", true}}));
    EXPECT_TRUE(saved.Units[0]->Variants[1]->Right);
    EXPECT_EQ(saved.Units[2]->VariantCount, 0);
}

TEST_F(FileCommands, OpenShowsTheFirstQuestionUnderTheFileName) {
    openTest({{"Первый", {{"а", true}}}, {"Второй", {}}});
    EXPECT_EQ(caption(), captionFor(path(QStringLiteral("opened.orvik"))));
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Первый"));
    EXPECT_EQ(listedAnswers(answers()),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("а"), true}}));
}

// Question numbers start at 1, so 0 stands for no current question. The title is checked as well,
// because a failed open also leaves "0 из 0".
TEST_F(FileCommands, OpenOfATestWithoutQuestionsShowsNone) {
    openTest({});
    EXPECT_EQ(window->currentQuestion(), 0);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
    EXPECT_EQ(window->test().Title, "Проверочная");
}

// The second question is current and has been edited, so a reload, a jump to the first question or
// a lost edit would each show up.
TEST_F(FileCommands, OpenWithTheDialogDismissedKeepsTheTestAsItWas) {
    openTest({{"Первый", {}}, {"Второй", {{"а", true}}}});
    click(QStringLiteral("btnQNext"));
    question()->moveCursor(QTextCursor::End);
    typeText(question(), QStringLiteral("?"));
    const QString before = caption();
    ASSERT_EQ(before, captionFor(path(QStringLiteral("opened.orvik"))) + QStringLiteral(" *"));

    // No lets Open go on to its dialog, but the edits may be dropped only once a file is picked
    // there.
    prompts.expectMessage(unsavedQuestion, Answer::No);
    prompts.expectFile(std::nullopt);
    trigger(QStringLiteral("mnuFileOpen"));
    // An assert, since Units[1] is read further down and needs two questions.
    ASSERT_EQ(window->test().UnitCount, 2);
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(window->currentQuestion(), 2);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 2 из 2"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Второй?"));
    EXPECT_EQ(listedAnswers(answers()),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("а"), true}}));

    // Still changed: the next command asks again.
    prompts.expectMessage(unsavedQuestion, Answer::Cancel);
    // Had the earlier No cleared the changed state, New would wipe the test here without asking.
    trigger(QStringLiteral("mnuFileNew"));
    EXPECT_EQ(window->test().Units[1]->Text, "Второй?");
}

// The caption and the next Save never name a file that a failed save did not write.
TEST_F(FileCommands, AFailedSaveKeepsTheNameFromBefore) {
    // The folder "missing" is never created, so each save to this path fails.
    const QString nowhere = path(QStringLiteral("missing/test.orvik"));
    click(QStringLiteral("btnQAdd"));
    prompts.expectFile(nowhere);
    prompts.expectMessage(failedSave);
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_TRUE(window->test().FileName.empty());
    EXPECT_EQ(caption(), emptyCaption + QStringLiteral(" *"));

    // The failed save left no name behind, so a plain Save opens the dialog again.
    const QString file = path(QStringLiteral("named.orvik"));
    prompts.expectFile(file);
    trigger(QStringLiteral("mnuFileSave"));
    ASSERT_EQ(caption(), captionFor(file));

    click(QStringLiteral("btnQAdd"));
    prompts.expectFile(nowhere);
    prompts.expectMessage(failedSave);
    trigger(QStringLiteral("mnuFileSaveAs"));
    // FileName is a std::string with native separators, so both sides are converted before
    // comparing.
    EXPECT_EQ(QString::fromStdString(window->test().FileName), QDir::toNativeSeparators(file));
    EXPECT_EQ(caption(), captionFor(file) + QStringLiteral(" *"));
    // No dialog is queued: Save must go straight back to named.orvik, not to the path that failed.
    // The file then holds both added questions.
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_EQ(caption(), captionFor(file));
    EXPECT_EQ(readTestFile(file).UnitCount, 2);
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A file the reader refuses: its own message comes first, then the window's.
struct RefusedFile {
    const char* name;
    // Gets the path of a valid test file so that a row can derive its bytes from it. A plain
    // function pointer, so the lambdas in the table cannot capture.
    QByteArray (*contents)(const QString& goodFile);
    const char* readersMessage;
};

const RefusedFile refusedFiles[] = {
    {"Foreign", [](const QString&) { return QByteArray("Dear teacher, this is not a test."); },
     kNotATestFileMessage},
    {"Damaged",
     [](const QString& goodFile) {
         QFile file(goodFile);
         EXPECT_TRUE(file.open(QIODevice::ReadOnly));
         // Only the last three bytes go; the start remains that of a real test file, so the
         // refusal comes from the cut end.
         return file.readAll().chopped(3);
     },
     kDamagedTestFileMessage},
    {"TooLarge",
     [](const QString& goodFile) {
         QFile file(goodFile);
         EXPECT_TRUE(file.open(QIODevice::ReadOnly));
         QByteArray bytes = file.readAll();
         // One byte over the limit, the smallest size that exceeds it. The beginning is still a
         // valid test, which leaves the size as the reason for the refusal.
         bytes.resize(static_cast<qsizetype>(kMaxTestFileSize) + 1);
         return bytes;
     },
     kTooLargeTestFileMessage},
};

class RefusedOpen : public EditorTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedOpen, ShowsTheReadersMessageFirstAndForgetsTheName) {
    const QString good = path(QStringLiteral("good.orvik"));
    writeTestFile(good, {{"Вопрос", {{"ответ", true}}}});
    const QString refused = path(QStringLiteral("refused.orvik"));
    const QByteArray contents = GetParam().contents(good);
    QFile file(refused);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Flushes the bytes to disk before the window reads them, and frees the object to be opened
    // again at the end.
    file.close();

    prompts.expectFile(refused);
    // Shown with the line breaks Qt takes: the signature message's LF CR as one.
    prompts.expectMessage({QString::fromUtf8(GetParam().readersMessage)
                               .replace(QStringLiteral("\n\r"), QStringLiteral("\n")),
                           QString::fromUtf8(kErrorCaption), Prompts::Icon::Warning,
                           Prompts::Buttons::Ok, Answer::Ok});
    prompts.expectMessage(failedOpen);
    trigger(QStringLiteral("mnuFileOpen"));
    EXPECT_EQ(window->test().UnitCount, 0);
    EXPECT_EQ(caption(), emptyCaption);
    EXPECT_TRUE(window->test().FileName.empty());

    // Save asks for a name rather than writing the empty test over the refused file.
    prompts.expectFile(std::nullopt);
    // Had the window kept the refused name, this Save would write without a dialog and the bytes
    // compared below would differ.
    trigger(QStringLiteral("mnuFileSave"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), contents);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedOpen, testing::ValuesIn(refusedFiles),
                         [](const testing::TestParamInfo<RefusedFile>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FileCommands, OpenOfAMissingFileShowsOnlyTheFailure) {
    prompts.expectFile(path(QStringLiteral("nowhere.orvik")));
    prompts.expectMessage(failedOpen);
    trigger(QStringLiteral("mnuFileOpen"));
    EXPECT_EQ(caption(), emptyCaption);
    EXPECT_EQ(info(), QStringLiteral("Вопрос 0 из 0"));
    // Only the window's own message appears; unlike a refused file, a missing one brings none from
    // the reader.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

// A "*" in the file's name is no unsaved change: New, Open and closing ask nothing.
TEST_F(FileCommands, AStarInTheFileNameIsNoChange) {
    const QString file = path(QStringLiteral("a*b.orvik"));
    writeTestFile(file, {{"Вопрос", {{"ответ", true}}}});
    openFile(file);
    ASSERT_EQ(caption(), captionFor(file));
    trigger(QStringLiteral("mnuFileNew"));
    EXPECT_EQ(caption(), emptyCaption);

    // The second call opens over a test whose caption already has the star in its name, so taking
    // that star for a change would bring up the question.
    openFile(file);
    openFile(file);
    EXPECT_EQ(window->test().UnitCount, 1);

    // Saved under that name after a change, the test is unchanged again.
    click(QStringLiteral("btnQAdd"));
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_EQ(caption(), captionFor(file));
    // Closing asks nothing either, although the caption still contains a "*" inside the name.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts.messages.empty());
}

// Exit runs twice on the same change: Cancel keeps both window and change, so the second run asks
// again and No closes it.
TEST_F(FileCommands, ExitClosesTheWindowAfterTheQuestion) {
    click(QStringLiteral("btnQAdd"));
    prompts.expectMessage(unsavedQuestion, Answer::Cancel);
    trigger(QStringLiteral("mnuFileExit"));
    EXPECT_TRUE(window->isVisible());
    prompts.expectMessage(unsavedQuestion, Answer::No);
    trigger(QStringLiteral("mnuFileExit"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FileCommands, KeyboardShortcutsRunTheFileCommands) {
    // Qt matches shortcuts against the active window, so the key clicks would do nothing before
    // the activation has arrived.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString file = path(QStringLiteral("keys.orvik"));

    prompts.expectFile(file);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caption(), captionFor(file));

    // The test has a name by now, so a dialog here shows that Ctrl+Shift+S ran Save As and not
    // Save.
    prompts.expectFile(std::nullopt);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    click(QStringLiteral("btnQAdd"));
    prompts.expectMessage(unsavedQuestion, Answer::Cancel);
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    prompts.expectMessage(unsavedQuestion, Answer::No);
    prompts.expectFile(std::nullopt);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // One dialog each for Save, Save As and Open; New was cancelled at its question.
    EXPECT_EQ(prompts.fileDialogs, 3);
    EXPECT_EQ(window->test().UnitCount, 1) << "the open dialog was dismissed";
}

} // namespace
