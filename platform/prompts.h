#pragma once

#include "longWork.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QLineEdit;
class QWidget;

// Every message box, input box, file dialog and modal dialog of the programs goes through this
// interface, so that tests can answer them without running a nested event loop.
class Prompts {
public:
    enum class Icon { Question, Warning, Error, Information };
    // RetryCancel: "Повторить" and "Отмена".
    enum class Buttons { Ok, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Yes, No, Cancel, Retry };

    struct Message {
        QString text;
        QString caption;
        Icon icon = Icon::Information;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Ok;
        // Shown on request below the text (the box's "Show Details..." button); empty for none.
        QString details = {};
    };

    virtual ~Prompts() = default;

    // Closing the box without a button answers Cancel (Yes/No/Cancel, Retry/Cancel), No (Yes/No)
    // or Ok.
    virtual Answer message(QWidget* parent, const Message& message) = 0;

    // Runs a file dialog the window has configured; the chosen path, or nothing if dismissed.
    virtual std::optional<QString> chooseFile(QFileDialog& dialog) = 0;

    // Sets up the input box's line edit before it is shown: its length limit, a validator, what
    // its refusals tell.
    using EditSetUp = std::function<void(QLineEdit& edit)>;

    // A one-line input box. Like a classic input box it returns the preset when cancelled.
    virtual QString inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                             const QString& preset, const EditSetUp& setUpEdit) = 0;

    // Runs one of the program's own modal dialogs; true when it was accepted.
    virtual bool runDialog(QDialog& dialog) = 0;

    // Runs `work` on a thread of its own and returns when it is done, while a small modal box
    // says `text`: the window stays drawn and takes no input meanwhile. The work cannot be
    // cancelled, so it must end by itself within a bounded time. This default shows nothing.
    virtual void whileWorking(QWidget* parent, const QString& text,
                              const std::function<void()>& work);
    // Shows the progress of a long piece of work until the result goes away; the work asks it
    // whether to go on. Unless overridden, nothing is shown and the work runs to its end.
    virtual std::unique_ptr<LongWork> startLongWork(QWidget* parent,
                                                    const LongWorkRequest& request);

    // Shorthands for the message kinds the programs use.
    Answer ask(QWidget* parent, const QString& text, const QString& caption,
               Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes);
    void warn(QWidget* parent, const QString& text, const QString& caption);
    void error(QWidget* parent, const QString& text, const QString& caption);
    void inform(QWidget* parent, const QString& text, const QString& caption);
};

// The real dialogs: QMessageBox, QFileDialog, QInputDialog.
class WidgetPrompts final : public Prompts {
public:
    Answer message(QWidget* parent, const Message& message) override;
    std::optional<QString> chooseFile(QFileDialog& dialog) override;
    QString inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& preset, const EditSetUp& setUpEdit) override;
    bool runDialog(QDialog& dialog) override;
    void whileWorking(QWidget* parent, const QString& text,
                      const std::function<void()>& work) override;
    std::unique_ptr<LongWork> startLongWork(QWidget* parent,
                                            const LongWorkRequest& request) override;
};
