#include "frmMainConstructorUnit.h"

#include "frmParametresUnit.h"
#include "memoText.h"
#include "prompts.h"
#include "repaintLock.h"
#include "scopedFlag.h"

#include <QCheckBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

TfrmMainConstructor::TfrmMainConstructor(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts(prompts) {
    Q_INIT_RESOURCE(orvikConstructor);
    createControls();
    FormCreate();
}

TfrmMainConstructor::~TfrmMainConstructor() {
    // The controls go after this part of the window; what they report while going must not
    // reach it.
    Answers->removeEventFilter(this);
    Answers->viewport()->removeEventFilter(this);
    disconnect(Answers, nullptr, this, nullptr);
    disconnect(Question, nullptr, this, nullptr);
}

void TfrmMainConstructor::FormCreate() {
    Test.Clear();
    RefreshView();
    BaseCaption = AppCaption + QStringLiteral(" - ") + QString::fromStdString(Test.FileName);
    setWindowTitle(BaseCaption);
}

clsTestUnit& TfrmMainConstructor::currentUnit() {
    return *Test.Units[static_cast<std::size_t>(CurQuestion - 1)];
}

bool TfrmMainConstructor::isChanged() const {
    return windowTitle().contains(QLatin1Char('*'));
}

void TfrmMainConstructor::markChanged() {
    setWindowTitle(BaseCaption + QStringLiteral(" *"));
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
    if (!questionShown) {
        btnQNext->setEnabled(false);
        return;
    }

    const clsTestUnit& unit = currentUnit();
    const QString text = memoTextFromModel(unit.Text);
    if (Question->toPlainText() != text) {
        // QuestionChange stores the text back and clears the flag; the guard covers a memo
        // that reports nothing.
        ScopedFlag updating(Updating);
        Question->setPlainText(text);
    } else {
        // The same text on another question: what the memo could undo was typed into the one
        // shown before.
        Question->document()->clearUndoRedoStacks();
    }

    RepaintLock lock(this);
    ScopedFlag updating(Updating);
    // The rows in place are kept; only the difference is added or removed, in one step.
    const int kept = std::min(Answers->rowCount(), unit.VariantCount);
    Answers->setRowCount(unit.VariantCount);
    for (int row = kept; row < unit.VariantCount; ++row)
        Answers->setItem(row, 0, newAnswerItem());
    for (int i = 0; i < unit.VariantCount; ++i) {
        const clsTestVariant& variant = *unit.Variants[static_cast<std::size_t>(i)];
        QTableWidgetItem* item = Answers->item(i, 0);
        item->setText(QString::fromStdString(variant.Text));
        item->setCheckState(variant.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

QTableWidgetItem* TfrmMainConstructor::newAnswerItem() {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

void TfrmMainConstructor::appendAnswerItem() {
    const int row = Answers->rowCount();
    Answers->insertRow(row);
    Answers->setItem(row, 0, newAnswerItem());
}

int TfrmMainConstructor::selectedAnswer() const {
    const QList<QTableWidgetItem*> selected = Answers->selectedItems();
    return selected.isEmpty() ? -1 : selected.constFirst()->row();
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
        if (!Updating && cutToStoredLimit(*Question, memoTextFromModel(currentUnit().Text))) {
            // The cut has come through here again with the text that fits.
            StatusBar->showMessage(
                QStringLiteral("Текст вопроса не может быть длиннее 255 знаков (перевод строки "
                               "считается за два): лишнее не принято"));
            return;
        }
        currentUnit().Text = modelTextFromMemo(Question->toPlainText());
        if (!Updating)
            markChanged();
    }
    Updating = false;
}

void TfrmMainConstructor::btnAAddClick() {
    if (CurQuestion < 1)
        return;
    currentUnit().AddVariant();
    appendAnswerItem();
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
    currentUnit().DeleteVariant(selected + 1);
    {
        ScopedFlag updating(Updating);
        Answers->removeRow(selected);
        // The list would pass the selection on to a neighbour, ready for another removal.
        Answers->clearSelection();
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
    const QString text =
        prompts.inputBox(this, QStringLiteral("Ответы"), QStringLiteral("Введите текст ответа"),
                         QString::fromStdString(variant.Text), maxStoredBytes);
    if (text.isEmpty())
        return;
    variant.Text = text.toStdString();
    Answers->item(selected, 0)->setText(text);
    markChanged();
}

void TfrmMainConstructor::AnswersChange(QTableWidgetItem* item) {
    if (Updating || CurQuestion < 1)
        return;
    clsTestUnit& unit = currentUnit();
    const int index = item->row();
    if (unit.VariantCount == 0 || index < 0 || index >= unit.VariantCount)
        return;
    unit.Variants[static_cast<std::size_t>(index)]->Checked = item->checkState() == Qt::Checked;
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
    Test.Number = frmParametres.Edit1->text().toStdString();
    Test.Title = frmParametres.Edit2->text().toStdString();
    Test.RandomUnits = frmParametres.CheckBox1->isChecked();
    Test.RandomVariants = frmParametres.CheckBox2->isChecked();
    markChanged();
}

bool TfrmMainConstructor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Answers->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        AnswersDblClick();
        return true;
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
            AnswersDblClick();
            return true;
        case Qt::Key_Delete:
            btnARemoveClick();
            return true;
        default:
            break;
        }
    }
    return false;
}
