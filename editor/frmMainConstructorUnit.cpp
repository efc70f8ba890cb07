#include "frmMainConstructorUnit.h"

#include "answerListView.h"
#include "answersModel.h"
#include "frmParametresUnit.h"
#include "memoText.h"
#include "prompts.h"
#include "scopedFlag.h"
#include "storableInput.h"
#include "testFileDrop.h"

#include <QCheckBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolButton>
#include <utility>

TfrmMainConstructor::TfrmMainConstructor(Prompts& prompts, FileSystem& fileSystem, QWidget* parent)
    : QWidget(parent), prompts(prompts), fileSystem(fileSystem) {
    Q_INIT_RESOURCE(orvikConstructor);
    createControls();
    FormCreate();
    // A memo takes dropped text itself; a dropped test file goes to the window all the same.
    auto* drops = new TestFileDropTarget(this, [this](const QString& path) { openFile(path); });
    drops->watch(Question->viewport());
}

TfrmMainConstructor::~TfrmMainConstructor() {
    // The controls go after this part of the window; what they report while going must not
    // reach it.
    Answers->removeEventFilter(this);
    Answers->viewport()->removeEventFilter(this);
    disconnect(Answers, nullptr, this, nullptr);
    disconnect(Answers->selectionModel(), nullptr, this, nullptr);
    disconnect(answersModel, nullptr, this, nullptr);
    disconnect(Question, nullptr, this, nullptr);
}

void TfrmMainConstructor::FormCreate() {
    Test.Clear();
    RefreshView();
    BaseCaption = AppCaption + QStringLiteral(" - ") + QString::fromStdString(Test.FileName);
    markUnchanged();
}

clsTestUnit& TfrmMainConstructor::currentUnit() {
    return *Test.Units[static_cast<std::size_t>(CurQuestion - 1)];
}

bool TfrmMainConstructor::isChanged() const {
    return Changed;
}

// The caption only shows the flag: a file name may hold a "*" of its own.
void TfrmMainConstructor::markChanged() {
    Changed = true;
    setWindowTitle(BaseCaption + QStringLiteral(" *"));
}

void TfrmMainConstructor::markUnchanged() {
    Changed = false;
    setWindowTitle(BaseCaption);
}

void TfrmMainConstructor::RefreshView() {
    lblInfo->setText(QStringLiteral("Вопрос %1 из %2").arg(CurQuestion).arg(Test.UnitCount));
    const bool questionShown = CurQuestion > 0;
    Question->setVisible(questionShown);
    Answers->setVisible(questionShown);
    btnQRemove->setEnabled(questionShown);
    btnAAdd->setEnabled(questionShown);
    btnARemove->setEnabled(false);
    btnQPrev->setEnabled(CurQuestion > 1);
    btnQNext->setEnabled(Test.UnitCount > CurQuestion);
    {
        // The list shows the question's own variants: a view, with nothing to fill in.
        ScopedFlag updating(Updating);
        answersModel->showQuestion(CurQuestion);
        // "Удалить" is off now; a row still shown as chosen would say otherwise.
        Answers->clearSelection();
        keepCurrentAnswer();
    }
    if (!questionShown) {
        btnQNext->setEnabled(false);
        return;
    }

    const clsTestUnit& unit = currentUnit();
    const QString text = memoTextFromModel(unit.Text);
    if (memoText(*Question) != text) {
        // QuestionChange stores the text back and clears the flag; the guard covers a memo
        // that reports nothing.
        ScopedFlag updating(Updating);
        Question->setPlainText(text);
    } else {
        // The same text on another question: what the memo could undo was typed into the one
        // shown before.
        Question->document()->clearUndoRedoStacks();
    }
}

// The keyboard works on the current row, so a list with rows always has one.
void TfrmMainConstructor::keepCurrentAnswer() {
    if (answersModel->rowCount() > 0 && Answers->currentRow() < 0)
        Answers->selectionModel()->setCurrentIndex(answersModel->index(0),
                                                   QItemSelectionModel::NoUpdate);
}

// Chooses the current row as a click would, so that the keys act on what is shown as chosen.
void TfrmMainConstructor::selectCurrentAnswer() {
    if (Answers->currentRow() >= 0 && selectedAnswer() < 0)
        Answers->selectRow(Answers->currentRow());
}

int TfrmMainConstructor::selectedAnswer() const {
    return Answers->selectedRow();
}

void TfrmMainConstructor::btnQFileClick() {
    mnuFile->popup(QCursor::pos());
}

void TfrmMainConstructor::btnQAddClick() {
    Test.AddUnit();
    CurQuestion = Test.UnitCount;
    RefreshView();
    markChanged();
}

void TfrmMainConstructor::btnQRemoveClick() {
    if (CurQuestion < 1)
        return;
    if (prompts.ask(this, QStringLiteral("Вы действительно хотите удалить вопрос из теста?"),
                    QStringLiteral("Удаление")) != Prompts::Answer::Yes)
        return;
    Test.DeleteUnit(CurQuestion);
    if (CurQuestion > Test.UnitCount - 1)
        CurQuestion = Test.UnitCount;
    RefreshView();
    markChanged();
}

void TfrmMainConstructor::btnQPrevClick() {
    if (CurQuestion > 1) {
        --CurQuestion;
        RefreshView();
    }
}

void TfrmMainConstructor::btnQNextClick() {
    if (CurQuestion <= Test.UnitCount - 1) {
        ++CurQuestion;
        RefreshView();
    }
}

void TfrmMainConstructor::QuestionChange() {
    if (CurQuestion >= 1) {
        if (const std::optional<InputRefusal> refusal =
                Updating ? std::nullopt
                         : refuseUnstorableEdit(*Question, memoTextFromModel(currentUnit().Text))) {
            // The refusal has come through here again with the text that can be stored.
            StatusBar->showMessage(refusalHint(
                *refusal, QStringLiteral("Текст вопроса не может быть длиннее 255 знаков "
                                         "(перевод строки считается за два): лишнее не принято")));
            return;
        }
        std::string text = modelTextFromMemo(memoText(*Question));
        // An edit refused whole by the limit leaves the text as it was: no change.
        if (text != currentUnit().Text) {
            currentUnit().Text = std::move(text);
            if (!Updating)
                markChanged();
        }
    }
    Updating = false;
}

void TfrmMainConstructor::btnAAddClick() {
    if (CurQuestion < 1)
        return;
    const QModelIndex added = answersModel->index(answersModel->appendVariant());
    // The new variant is the one Enter, Space and Delete act on next, shown as chosen.
    Answers->selectionModel()->setCurrentIndex(added, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    Answers->scrollTo(added);
    markChanged();
}

void TfrmMainConstructor::btnARemoveClick() {
    if (CurQuestion < 1)
        return;
    const int selected = selectedAnswer();
    if (selected < 0)
        return;
    if (prompts.ask(this, QStringLiteral("Вы действительно хотите этот вариант ответа?"),
                    QStringLiteral("Удаление")) != Prompts::Answer::Yes)
        return;
    {
        ScopedFlag updating(Updating);
        answersModel->removeVariant(selected);
        // The list would pass the selection on to a neighbour, ready for another removal.
        Answers->clearSelection();
        keepCurrentAnswer();
    }
    markChanged();
}

void TfrmMainConstructor::AnswersDblClick() {
    if (CurQuestion < 1)
        return;
    const int selected = selectedAnswer();
    if (selected < 0)
        return;
    clsTestVariant& variant = *currentUnit().Variants[static_cast<std::size_t>(selected)];
    const QString text = prompts.inputBox(
        this, QStringLiteral("Ответы"), QStringLiteral("Введите текст ответа"),
        QString::fromStdString(variant.Text), [this](QLineEdit& edit) {
            keepToStorableText(
                edit,
                QStringLiteral(
                    "Вариант ответа не может быть длиннее 255 знаков: лишнее не принято"),
                [this](const QString& hint) { StatusBar->showMessage(hint); });
        });
    // A cancelled box gives back the text as it was: that is no change either.
    if (text.isEmpty() || text == QString::fromStdString(variant.Text))
        return;
    answersModel->setVariantText(selected, text.toStdString());
    markChanged();
}

void TfrmMainConstructor::AnswersSelectItem() {
    // Rows the program removes take their selection with them; only the user's choice counts.
    if (Updating)
        return;
    btnARemove->setEnabled(true);
}

void TfrmMainConstructor::AnswersExit() {
    btnARemove->setEnabled(false);
}

void TfrmMainConstructor::btnQParamClick() {
    TfrmParametres frmParametres(this);
    connect(&frmParametres, &TfrmParametres::inputRefused, StatusBar,
            [this](const QString& reason) { StatusBar->showMessage(reason); });
    frmParametres.Edit1->setText(QString::fromStdString(Test.Number));
    frmParametres.Edit2->setText(QString::fromStdString(Test.Title));
    frmParametres.CheckBox1->setChecked(Test.RandomUnits);
    frmParametres.CheckBox2->setChecked(Test.RandomVariants);
    if (!prompts.runDialog(frmParametres))
        return;
    std::string number = frmParametres.Edit1->text().toStdString();
    std::string title = frmParametres.Edit2->text().toStdString();
    const bool randomUnits = frmParametres.CheckBox1->isChecked();
    const bool randomVariants = frmParametres.CheckBox2->isChecked();
    if (number == Test.Number && title == Test.Title && randomUnits == Test.RandomUnits &&
        randomVariants == Test.RandomVariants)
        return;
    Test.Number = std::move(number);
    Test.Title = std::move(title);
    Test.RandomUnits = randomUnits;
    Test.RandomVariants = randomVariants;
    markChanged();
}

bool TfrmMainConstructor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Answers->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            AnswersDblClick();
            return true;
        }
        // A press below the last row would clear the selection, and so take away what the
        // double click it may begin is to edit.
        return event->type() == QEvent::MouseButtonPress &&
               !Answers->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    }
    if (watched != Answers)
        return false;
    if (event->type() == QEvent::FocusOut) {
        // Another window coming up (a prompt, the menu) does not leave the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            AnswersExit();
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            selectCurrentAnswer();
            AnswersDblClick();
            return true;
        case Qt::Key_Delete:
            if (btnARemove->isEnabled())
                btnARemoveClick();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list moves the current row on from here; with one row it stays, chosen.
            selectCurrentAnswer();
            break;
        default:
            break;
        }
    }
    return false;
}
