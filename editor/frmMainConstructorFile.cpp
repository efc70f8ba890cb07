#include "answerListView.h"
#include "frmMainConstructorUnit.h"
#include "prompts.h"
#include "testFileMessages.h"
#include "testFileStorage.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>

void TfrmMainConstructor::setFileName(const QString& path) {
    Test.FileName = QDir::toNativeSeparators(path).toStdString();
    BaseCaption = AppCaption + QStringLiteral(" - ") + QString::fromStdString(Test.FileName);
}

bool TfrmMainConstructor::chooseFileName() {
    const std::optional<QString> path = SaveDialog.choose(prompts);
    if (!path)
        return false;
    setFileName(*path);
    return true;
}

// A save under a newly chosen name that fails keeps the name from before, so that the caption
// and the next Save never name a file that was not written. A file that took the place of what
// was there holds the test, though its folder was not flushed: the name goes with it, so that
// the next Save tries that file again rather than write over the one it was copied from.
bool TfrmMainConstructor::saveUnderChosenName() {
    const std::string previousName = Test.FileName;
    if (!chooseFileName())
        return false;
    bool replaced = false;
    if (saveTest(&replaced))
        return true;
    if (!replaced)
        setFileName(QString::fromStdString(previousName));
    return false;
}

// A save that is not confirmed on disk leaves the test marked as changed, also when the file
// has been replaced, so that closing still asks to save it.
bool TfrmMainConstructor::saveTest(bool* replacedAnyway) {
    const TestFileResult result = TestFileStorage(fileSystem).save(Test);
    if (replacedAnyway != nullptr)
        *replacedAnyway = result.replacedAnyway;
    if (result.succeeded())
        return true;
    if (result.replacedAnyway)
        markChanged();
    showSaveFailure(prompts, this, result);
    return false;
}

bool TfrmMainConstructor::loadTest() {
    TestFileResult result = TestFileStorage(fileSystem).load(Test);
    if (result.succeeded()) {
        if (AnswerListView::hasRoomFor(Test))
            return true;
        // Refused as a test that does not fit in memory, as the reader refuses one, rather than
        // ending the program once its longest question is shown.
        const std::string fileName = Test.FileName;
        Test.Clear();
        Test.FileName = fileName;
        result.outcome = TestFileResult::Outcome::OutOfMemory;
    }
    showLoadFailure(prompts, this, result);
    return false;
}

// The unsaved-changes question shared by New and closing: true when the caller may go on.
bool TfrmMainConstructor::settleUnsavedChanges() {
    if (!isChanged())
        return true;
    switch (prompts.ask(this, QStringLiteral("В тест были внесены изменения, сохранить?"),
                        QStringLiteral("Предупреждение"), Prompts::Buttons::YesNoCancel,
                        Prompts::Answer::Yes)) {
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Yes:
        if (!(Test.FileName.empty() ? saveUnderChosenName() : saveTest()))
            return false;
        // Open may yet be dismissed and leave this test on display, saved.
        markUnchanged();
        return true;
    default:
        return false;
    }
}

void TfrmMainConstructor::mnuFileNewClick() {
    if (!settleUnsavedChanges())
        return;
    Test.Clear();
    CurQuestion = 0;
    RefreshView();
    setFileName({});
    markUnchanged();
}

void TfrmMainConstructor::mnuFileOpenClick() {
    if (!settleUnsavedChanges())
        return;
    // Only a chosen file replaces the test: a dismissed dialog leaves it on display.
    const std::optional<QString> path = OpenDialog.choose(prompts);
    if (path)
        openChosenFile(*path);
}

void TfrmMainConstructor::openFile(const QString& path) {
    if (settleUnsavedChanges())
        openChosenFile(path);
}

void TfrmMainConstructor::openChosenFile(const QString& path) {
    Test.Clear();
    CurQuestion = 0;
    RefreshView();
    setFileName(path);
    markUnchanged();
    if (loadTest()) {
        if (Test.UnitCount > 0)
            CurQuestion = 1;
        RefreshView();
        return;
    }
    // Forget the file that did not open, so that a later Save asks for a name instead of
    // writing the empty test over it.
    setFileName({});
    markUnchanged();
}

void TfrmMainConstructor::mnuFileSaveClick() {
    if (Test.FileName.empty() ? saveUnderChosenName() : saveTest())
        markUnchanged();
}

void TfrmMainConstructor::mnuFileSaveAsClick() {
    if (saveUnderChosenName())
        markUnchanged();
}

void TfrmMainConstructor::mnuFileExitClick() {
    close();
}

void TfrmMainConstructor::FormClose(QCloseEvent* event) {
    if (settleUnsavedChanges())
        event->accept();
    else
        event->ignore();
}

void TfrmMainConstructor::closeEvent(QCloseEvent* event) {
    FormClose(event);
}
