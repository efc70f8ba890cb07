#pragma once

#include "failingFileSystem.h"
#include "frmMainViewerUnit.h"
#include "scriptedPrompts.h"
#include "testData.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using SampleVariant = VariantData;
using SampleQuestion = QuestionData;

// A test as its author saved it, numbered "12" and titled "Дроби"; both random options off
// unless a test asks for them.
struct SampleTest : TestData {
    SampleTest() {
        number = "12";
        title = "Дроби";
    }
};

// The runner's messages as the test taker sees them.
namespace runnerText {
inline const QString caution = QStringLiteral("Осторожно");
inline const QString openQuestion = QStringLiteral(
    "Вы действительно хотите загрузить другой тест?\nВсе текущие результаты будут стерты.");
inline const QString restartQuestion = QStringLiteral(
    "Вы действительно хотите запустить тест заново?\nВсе текущие результаты будут стерты.");
inline const QString exitQuestion =
    QStringLiteral("Вы действительно хотите выйти?\nВсе текущие результаты будут стерты.");
inline const QString resultQuestion =
    QStringLiteral("Вывод результатов является последним шагом\nтестирования.\nПосле этого "
                   "будет невозможно исправить ответы.\nВы действительно хотите продолжить?");
} // namespace runnerText

// Hands every prompt on to the script; a test may look at the window behind each message box.
class WatchedPrompts final : public Prompts {
public:
    explicit WatchedPrompts(Prompts& script) : script(script) {}

    std::function<void()> onMessage;
    std::function<void()> onWorking; // before the work starts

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
    Prompts& script;
};

// A shown runner window on the offscreen platform, answered by scripted prompts, with a folder
// for test files.
class RunnerWindowTest : public testing::Test {
protected:
    RunnerWindowTest();

    QString writeTestFile(const SampleTest& test, const QString& name = QStringLiteral("t.orvik"));
    QString writeBytes(const QByteArray& bytes, const QString& name);

    // "Открыть" with the file dialog answering `path`; confirms replacing a loaded test.
    void open(const QString& path);
    void openSample(const SampleTest& test) { open(writeTestFile(test)); }

    // A confirmation with Yes and No, `defaultAnswer` being the default button: "Нет" for the
    // questions that erase the answers (another test, a restart, closing), else "Да".
    static Prompts::Answer safeDefaultOf(const QString& text);
    static Prompts::Message confirmation(const QString& text);
    static Prompts::Message confirmation(const QString& text, Prompts::Answer defaultAnswer);
    void expectConfirmation(const QString& text, Prompts::Answer answer);
    void expectConfirmation(const QString& text, Prompts::Answer answer,
                            Prompts::Answer defaultAnswer);

    // The window's control of that object name; a test failure when there is none.
    template <typename Control> Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control " << name;
        return found;
    }

    QString caption() const;
    QString memoText() const;
    std::vector<QCheckBox*> answerBoxes() const;
    QCheckBox* answerBox(int k) const;
    // Which of cmdPrev, cmdDone, cmdNext are shown, as "PDN" with "-" for a hidden one.
    QString shownButtons() const;
    void click(QPushButton* button);
    void click(const char* buttonName) { click(control<QPushButton>(buttonName)); }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    WatchedPrompts watched{prompts};
    // The test files are read through it; it fails a call only when told to.
    FailingFileSystem fileSystem;
    std::unique_ptr<TfrmMainViewer> window; // destroyed before the prompts check their script
};

// A mouse click on the box's tick mark (a box takes clicks only on its mark and its text).
void tick(QCheckBox* box);

// Three questions in file order: "Вопрос 1" .. "Вопрос 3", each with variants "а", "б", "в", the
// first of which is right.
SampleTest threeQuestions();
