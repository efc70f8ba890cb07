#pragma once

#include "prompts.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A Prompts that answers from a script and records what was asked. A prompt the script did not
// expect, or one that differs from the expected one, is a test failure; it then gets the most
// cautious answer (Cancel, No, a dismissed dialog).
class QLineEdit;

class ScriptedPrompts final : public Prompts {
public:
    using FileHandler = std::function<std::optional<QString>(QFileDialog&)>;
    using DialogHandler = std::function<bool(QDialog&)>;

    ScriptedPrompts() = default;
    // Fails the test if a scripted step was never asked for.
    ~ScriptedPrompts() override;

    // The next prompt must be this message box (all fields compared); it answers `answer`.
    void expectMessage(const Message& expected, Answer answer = Answer::Ok);
    // The next prompt must be a file dialog; the handler may inspect it and picks the answer.
    void expectFile(FileHandler handler);
    void expectFile(std::optional<QString> path);
    // The next prompt must be an input box; it answers `text` (nothing: cancelled).
    void expectInput(std::optional<QString> text);
    // The next prompt must be an input box; the handler is given its line edit, set up as the
    // window asks and holding the preset, types into it and answers (nothing: cancelled).
    using InputHandler = std::function<std::optional<QString>(QLineEdit&)>;
    void expectInput(InputHandler handler);
    // The next prompt must be a modal dialog; the handler fills it in and accepts or not.
    void expectDialog(DialogHandler handler);

    // Long work runs to its end unless this is called: the next long work is stopped, as
    // "Отмена" would stop it, once it reports `done` steps.
    void stopLongWorkAt(std::int64_t done);

    bool allAnswered() const { return script.empty(); }

    struct InputRequest {
        QString caption;
        QString prompt;
        QString preset;
        int maxLength = 0;
    };
    std::vector<Message> messages;           // every message box shown, in order
    std::vector<InputRequest> inputRequests; // every input box shown, in order
    int fileDialogs = 0;
    int dialogs = 0;
    std::vector<QString> workingTexts; // every busy box's text, in order; the work runs on a thread
    // Every long work started, and the most steps each reported done.
    std::vector<LongWorkRequest> longWorks;
    std::deque<std::int64_t> longWorkReached;

    Answer message(QWidget* parent, const Message& message) override;
    std::optional<QString> chooseFile(QFileDialog& dialog) override;
    QString inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& preset, const EditSetUp& setUpEdit) override;
    bool runDialog(QDialog& dialog) override;
    void whileWorking(QWidget* parent, const QString& text,
                      const std::function<void()>& work) override;
    std::unique_ptr<LongWork> startLongWork(QWidget* parent,
                                            const LongWorkRequest& request) override;

private:
    enum class Kind { Message, File, Input, Dialog };
    struct Step {
        Kind kind;
        Message expected;
        Answer answer = Answer::Ok;
        FileHandler onFile;
        std::optional<QString> inputText;
        DialogHandler onDialog;
        InputHandler onInput = {};
    };

    std::optional<Step> next(Kind kind, const QString& what);

    std::deque<Step> script;
    std::deque<std::int64_t> stops;
};

// Readable failure output for the message fields.
void PrintTo(const Prompts::Message& message, std::ostream* os);
