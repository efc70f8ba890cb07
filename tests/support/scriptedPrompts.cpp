/*
 * Answers the program's prompts from a script that a test fills in beforehand, and records what
 * was asked. The expect methods append steps to one queue, and each prompt takes the front step
 * through next(), so the order across all kinds of prompt matters. A missing or wrong step is
 * reported as a test failure and answered with a fallback, which lets the program carry on without
 * blocking. Long work has its own queue of stops, apart from the script.
 */
#include "scriptedPrompts.h"

#include <QDialog>
#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Indexed by the number of a Kind, so the names have to stay in the order of that enum.
const char* kindName(int kind) {
    static const char* const names[] = {"message box", "file dialog", "input box", "dialog"};
    return names[kind];
}

// The reply once a message has already failed the test: it declines wherever the buttons allow it,
// so that the program does as little as possible afterwards.
Prompts::Answer cautiousAnswer(Prompts::Buttons buttons) {
    switch (buttons) {
    case Prompts::Buttons::YesNoCancel:
    case Prompts::Buttons::RetryCancel:
        return Prompts::Answer::Cancel;
    case Prompts::Buttons::YesNo:
        return Prompts::Answer::No;
    case Prompts::Buttons::Ok:
        break;
    }
    return Prompts::Answer::Ok;
}

bool sameMessage(const Prompts::Message& a, const Prompts::Message& b) {
    return a.text == b.text && a.caption == b.caption && a.icon == b.icon &&
           a.buttons == b.buttons && a.defaultAnswer == b.defaultAnswer && a.details == b.details;
}

// Stops at the step given (none: never), noting how far the work got.
class ScriptedWork final : public LongWork {
public:
    // The counter belongs to the ScriptedPrompts that started the work, which therefore has to
    // outlive it.
    ScriptedWork(std::optional<std::int64_t> stopAt, std::int64_t& reached)
        : stopAt(stopAt), reached(reached) {}

protected:
    bool show(std::int64_t done) override {
        reached = std::max(reached, done);
        // With a stop at 100, progress of 99 continues and 100 or more stops, even if the exact
        // number is skipped.
        return !stopAt || done < *stopAt;
    }

private:
    std::optional<std::int64_t> stopAt;
    std::int64_t& reached;
};

} // namespace

void PrintTo(const Prompts::Message& message, std::ostream* os) {
    *os << "{text \"" << message.text.toStdString() << "\", caption \""
        << message.caption.toStdString() << "\", icon " << static_cast<int>(message.icon)
        << ", buttons " << static_cast<int>(message.buttons) << ", default "
        << static_cast<int>(message.defaultAnswer);
    if (!message.details.isEmpty())
        *os << ", details \"" << message.details.toStdString() << '"';
    *os << "}";
}

// Steps and stops left over mean that the program asked less than the test expected. They are
// reported on destruction, so the object should go out of scope inside its test.
ScriptedPrompts::~ScriptedPrompts() {
    for (const Step& step : script)
        ADD_FAILURE() << "scripted " << kindName(static_cast<int>(step.kind)) << " was never shown"
                      << (step.kind == Kind::Message ? ": " + step.expected.text.toStdString()
                                                     : std::string());
    for (const std::int64_t done : stops)
        ADD_FAILURE() << "scripted stop of long work at " << done << " was never used";
}

void ScriptedPrompts::expectMessage(const Message& expected, Answer answer) {
    script.push_back({Kind::Message, expected, answer, {}, {}, {}});
}

void ScriptedPrompts::expectFile(FileHandler handler) {
    script.push_back({Kind::File, {}, Answer::Ok, std::move(handler), {}, {}});
}

void ScriptedPrompts::expectFile(std::optional<QString> path) {
    expectFile([path](QFileDialog&) { return path; });
}

void ScriptedPrompts::expectInput(std::optional<QString> text) {
    script.push_back({Kind::Input, {}, Answer::Ok, {}, std::move(text), {}});
}

void ScriptedPrompts::expectInput(InputHandler handler) {
    // The handler is the last member of a step; the other expect methods leave it empty, and
    // inputBox() tells the two kinds of input step apart by that.
    script.push_back({Kind::Input, {}, Answer::Ok, {}, {}, {}, std::move(handler)});
}

void ScriptedPrompts::expectDialog(DialogHandler handler) {
    script.push_back({Kind::Dialog, {}, Answer::Ok, {}, {}, std::move(handler)});
}

// Takes the front step even when its kind is wrong. If a message and then a file are scripted and
// a file dialog comes first, the message step is lost with a failure, and the file step answers
// the next prompt.
std::optional<ScriptedPrompts::Step> ScriptedPrompts::next(Kind kind, const QString& what) {
    if (script.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(static_cast<int>(kind)) << ": "
                      << what.toStdString();
        return std::nullopt;
    }
    // Moved out before the pop destroys it. As it has left the queue, its handler may add further
    // steps while it runs.
    Step step = std::move(script.front());
    script.pop_front();
    if (step.kind != kind) {
        ADD_FAILURE() << "expected a " << kindName(static_cast<int>(step.kind)) << ", got a "
                      << kindName(static_cast<int>(kind)) << ": " << what.toStdString();
        return std::nullopt;
    }
    return step;
}

Prompts::Answer ScriptedPrompts::message(QWidget*, const Message& message) {
    // Recorded before the script is consulted, so unexpected messages are kept too.
    messages.push_back(message);
    auto step = next(Kind::Message, message.text);
    if (!step)
        return cautiousAnswer(message.buttons);
    if (!sameMessage(step->expected, message)) {
        ADD_FAILURE() << "message box differs from the expected one:\n  expected "
                      << testing::PrintToString(step->expected) << "\n  shown    "
                      << testing::PrintToString(message);
        return cautiousAnswer(message.buttons);
    }
    return step->answer;
}

std::optional<QString> ScriptedPrompts::chooseFile(QFileDialog& dialog) {
    ++fileDialogs;
    auto step = next(Kind::File, QStringLiteral("file dialog"));
    if (!step)
        return std::nullopt;
    return step->onFile(dialog);
}

QString ScriptedPrompts::inputBox(QWidget*, const QString& caption, const QString& prompt,
                                  const QString& preset, const EditSetUp& setUpEdit) {
    // A real edit that is never shown. The caller's set-up runs before the preset is put in, so
    // that a length limit set there already applies to the preset.
    QLineEdit edit;
    if (setUpEdit)
        setUpEdit(edit);
    edit.setText(preset);
    inputRequests.push_back({caption, prompt, preset, edit.maxLength()});
    auto step = next(Kind::Input, prompt);
    if (!step)
        return preset;
    // A handler may inspect or change the edit, but its return value is the answer, not the edit's
    // text. No value gives the preset back.
    if (step->onInput)
        return step->onInput(edit).value_or(preset);
    if (!step->inputText)
        return preset;
    // Cut to what a user could have typed: with a limit of 5, "abcdefg" becomes "abcde". A
    // validator on the edit is not consulted.
    return step->inputText->left(edit.maxLength());
}

bool ScriptedPrompts::runDialog(QDialog& dialog) {
    ++dialogs;
    auto step = next(Kind::Dialog, dialog.windowTitle());
    if (!step)
        return false;
    return step->onDialog(dialog);
}

void ScriptedPrompts::whileWorking(QWidget* parent, const QString& text,
                                   const std::function<void()>& work) {
    workingTexts.push_back(text);
    Prompts::whileWorking(parent, text, work);
}

// Stops go to long works in the order these start, one each; a work that starts when none is left
// is not stopped.
void ScriptedPrompts::stopLongWorkAt(std::int64_t done) {
    stops.push_back(done);
}

std::unique_ptr<LongWork> ScriptedPrompts::startLongWork(QWidget*, const LongWorkRequest& request) {
    // The request and its counter are added together, so the same index in both lists means the
    // same work.
    longWorks.push_back(request);
    // A deque keeps the counters in place as more are added.
    longWorkReached.push_back(0);
    std::optional<std::int64_t> stopAt;
    if (!stops.empty()) {
        // The stop is used up when the work starts, whether or not the work gets that far.
        stopAt = stops.front();
        stops.pop_front();
    }
    return std::make_unique<ScriptedWork>(stopAt, longWorkReached.back());
}
