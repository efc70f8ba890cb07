/*
 * Drives a real runner window through its own controls while scripted prompts answer its dialogs.
 * The window talks to `watched`, which runs an optional hook before a message or a piece of work
 * and then passes the call to the script. Expected answers must therefore be queued before the
 * control that causes the prompt is triggered. The remaining helpers write test files into the
 * temporary folder and read the window's state back from its widgets.
 */
#include "runnerFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

Prompts::Answer WatchedPrompts::message(QWidget* parent, const Message& message) {
    // Calling an empty std::function throws, so an unset hook is skipped. The hook runs before the
    // script answers, so it sees the window behind the box and can still change conditions for
    // what follows the answer.
    if (onMessage)
        onMessage();
    return script.message(parent, message);
}

std::optional<QString> WatchedPrompts::chooseFile(QFileDialog& dialog) {
    return script.chooseFile(dialog);
}

QString WatchedPrompts::inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& preset, const EditSetUp& setUpEdit) {
    return script.inputBox(parent, caption, prompt, preset, setUpEdit);
}

bool WatchedPrompts::runDialog(QDialog& dialog) {
    return script.runDialog(dialog);
}
void WatchedPrompts::whileWorking(QWidget* parent, const QString& text,
                                  const std::function<void()>& work) {
    if (onWorking)
        onWorking();
    script.whileWorking(parent, text, work);
}

std::unique_ptr<LongWork> WatchedPrompts::startLongWork(QWidget* parent,
                                                        const LongWorkRequest& request) {
    return script.startLongWork(parent, request);
}

// The window receives references to `watched` and `fileSystem`, so both must stay declared before
// `window` in the class: they are then built before it and destroyed after it.
RunnerWindowTest::RunnerWindowTest()
    : window(std::make_unique<TfrmMainViewer>(watched, fileSystem)) {
    window->show();
}

QString RunnerWindowTest::writeTestFile(const SampleTest& sample, const QString& name) {
    const QString path = folder.filePath(name);
    // A non-fatal check, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(saveTest(sample, path.toStdString())) << path.toStdString();
    return path;
}

QString RunnerWindowTest::writeBytes(const QByteArray& bytes, const QString& name) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile destructor closes the file here, so the bytes are flushed before a caller opens
    // the path.
    return path;
}

void RunnerWindowTest::open(const QString& path) {
    // A confirmation is expected only when a test with questions is already loaded. trigger() runs
    // the whole exchange before it returns, so the script can be checked right after it.
    if (window->test().UnitCount > 0)
        expectConfirmation(runnerText::openQuestion, Prompts::Answer::Yes);
    prompts.expectFile(path);
    control<QAction>("mnuTestOpen")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
}

Prompts::Answer RunnerWindowTest::safeDefaultOf(const QString& text) {
    // A text outside these three, such as the result question, gets Yes as its default.
    const bool erases = text == runnerText::openQuestion || text == runnerText::restartQuestion ||
                        text == runnerText::exitQuestion;
    return erases ? Prompts::Answer::No : Prompts::Answer::Yes;
}

Prompts::Message RunnerWindowTest::confirmation(const QString& text) {
    return confirmation(text, safeDefaultOf(text));
}

Prompts::Message RunnerWindowTest::confirmation(const QString& text,
                                                Prompts::Answer defaultAnswer) {
    return {text, runnerText::caution, Prompts::Icon::Question, Prompts::Buttons::YesNo,
            defaultAnswer};
}

void RunnerWindowTest::expectConfirmation(const QString& text, Prompts::Answer answer) {
    expectConfirmation(text, answer, safeDefaultOf(text));
}

void RunnerWindowTest::expectConfirmation(const QString& text, Prompts::Answer answer,
                                          Prompts::Answer defaultAnswer) {
    prompts.expectMessage(confirmation(text, defaultAnswer), answer);
}

QString RunnerWindowTest::caption() const {
    return window->windowTitle();
}

QString RunnerWindowTest::memoText() const {
    return control<QPlainTextEdit>("Question")->toPlainText();
}

std::vector<QCheckBox*> RunnerWindowTest::answerBoxes() const {
    // Only direct children count, in the panel's child order; the tests index the result by
    // variant.
    const QList<QCheckBox*> boxes =
        control<QFrame>("pnlMiddle")->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly);
    return {boxes.begin(), boxes.end()};
}

QCheckBox* RunnerWindowTest::answerBox(int k) const {
    // Gives null when the current page has no such box; tick() turns that into a test failure.
    return control<QFrame>("pnlMiddle")
        ->findChild<QCheckBox*>(QStringLiteral("chk%1").arg(k), Qt::FindDirectChildrenOnly);
}

QString RunnerWindowTest::shownButtons() const {
    QString shown;
    shown += control<QPushButton>("cmdPrev")->isVisible() ? u'P' : u'-';
    shown += control<QPushButton>("cmdDone")->isVisible() ? u'D' : u'-';
    shown += control<QPushButton>("cmdNext")->isVisible() ? u'N' : u'-';
    return shown;
}

void RunnerWindowTest::click(QPushButton* button) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
    // What the window shows once the event loop has run, scroll bars included.
    QCoreApplication::processEvents();
}

void tick(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    // Six pixels in and halfway down hits the tick mark: (6, 8) for a box 17 pixels high.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

SampleTest threeQuestions() {
    SampleTest test;
    for (int q = 1; q <= 3; ++q)
        test.questions.push_back(
            {"Вопрос " + std::to_string(q), {{"а", true}, {"б", false}, {"в", false}}});
    return test;
}
