/*
 * Asks the user questions and shows messages, file dialogs and input boxes. The short calls ask,
 * warn, error and inform each build a Message and pass it to message, which WidgetPrompts carries
 * out with a QMessageBox. The helpers between them translate icons, answers and button sets into
 * Qt's values, and message translates the pressed button back. Each dialog here runs to its end
 * before the call returns, except the progress of startLongWork, which lives as long as the object
 * handed back.
 */
#include "prompts.h"

#include "keptFileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

Prompts::Answer Prompts::ask(QWidget* parent, const QString& text, const QString& caption,
                             Buttons buttons, Answer defaultAnswer) {
    // The fields are filled by position, text before caption. Both are strings, so swapping them
    // would still compile, and QMessageBox takes them the other way round.
    return message(parent, {text, caption, Icon::Question, buttons, defaultAnswer});
}

void Prompts::warn(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, {text, caption, Icon::Warning, Buttons::Ok, Answer::Ok});
}

void Prompts::error(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, {text, caption, Icon::Error, Buttons::Ok, Answer::Ok});
}

void Prompts::inform(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, {text, caption, Icon::Information, Buttons::Ok, Answer::Ok});
}

// Without an override the work shows nothing and is never asked to stop.
std::unique_ptr<LongWork> Prompts::startLongWork(QWidget*, const LongWorkRequest&) {
    return std::make_unique<UnwatchedWork>();
}

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    }
    // Reached only by a value outside the enumeration; with no default label, a compiler can warn
    // when a new icon is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(Prompts::Answer answer) {
    switch (answer) {
    case Prompts::Answer::Ok:
        return QMessageBox::Ok;
    case Prompts::Answer::Yes:
        return QMessageBox::Yes;
    case Prompts::Answer::No:
        return QMessageBox::No;
    case Prompts::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompts::Answer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::NoButton;
}

// A new set of buttons also needs its escape answer in WidgetPrompts::message, where a set not
// named falls to Ok.
QMessageBox::StandardButtons boxButtons(Prompts::Buttons buttons) {
    switch (buttons) {
    case Prompts::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompts::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

} // namespace

Prompts::Answer WidgetPrompts::message(QWidget* parent, const Message& message) {
    QMessageBox box(boxIcon(message.icon), message.caption, message.text,
                    boxButtons(message.buttons), parent);
    // Takes effect only if that button is among the box's buttons.
    box.setDefaultButton(boxButton(message.defaultAnswer));
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    // The close box and Esc answer the most cautious choice on offer.
    const Answer onEscape =
        message.buttons == Buttons::YesNoCancel || message.buttons == Buttons::RetryCancel
            ? Answer::Cancel
        : message.buttons == Buttons::YesNo ? Answer::No
                                            : Answer::Ok;
    // With YesNo, Esc gives No even when Yes is the default answer.
    box.setEscapeButton(boxButton(onEscape));
    // Named here, not left to Qt's translations, so that they read so wherever those are missing.
    if (message.buttons == Buttons::RetryCancel) {
        box.button(QMessageBox::Retry)->setText(QStringLiteral("Повторить"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        // A result that is none of the buttons above counts as an escape.
        return onEscape;
    }
}

std::optional<QString> WidgetPrompts::chooseFile(QFileDialog& dialog) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Qt's own dialog leaves the list of its name completer open when Enter accepts a typed
    // name; the stray list would stay on screen over the window.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        completer->popup()->hide();
    // The dialog is read only after acceptance, since a dismissed one may still have a file
    // selected. An accepted dialog with no name counts as dismissed too.
    const QString chosen = accepted ? chosenFile(dialog) : QString();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

QString WidgetPrompts::inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                const QString& preset, const EditSetUp& setUpEdit) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    // Set before the search below, which needs the line edit of the text mode.
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* edit = dialog.findChild<QLineEdit*>(); edit != nullptr && setUpEdit)
        setUpEdit(*edit);
    // Comes after setUpEdit, so that a limit set there, such as a maximum length, also holds for
    // the preset.
    dialog.setTextValue(preset);
    // Cancelling returns the preset, so the caller cannot tell it from an unchanged text that was
    // accepted.
    if (dialog.exec() != QDialog::Accepted)
        return preset;
    return dialog.textValue();
}

bool WidgetPrompts::runDialog(QDialog& dialog) {
    // Closing the dialog in any way but acceptance gives false.
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<LongWork> WidgetPrompts::startLongWork(QWidget* parent,
                                                       const LongWorkRequest& request) {
    // The caller must keep the returned object for as long as the work runs, because the progress
    // dialog is part of it.
    return startProgressDialog(parent, request);
}
