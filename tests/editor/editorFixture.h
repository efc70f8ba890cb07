#pragma once

#include "answerListView.h"
#include "failingFileSystem.h"
#include "frmMainConstructorUnit.h"
#include "scriptedPrompts.h"
#include "testData.h"
#include "typing.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QString>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Readable failure output.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The file commands' messages, as the window must ask and report them.
inline const Prompts::Message unsavedQuestion{
    QStringLiteral("В тест были внесены изменения, сохранить?"), QStringLiteral("Предупреждение"),
    Prompts::Icon::Question, Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes};
inline const Prompts::Message failedOpen{QStringLiteral("Не удалось открыть файл"),
                                         QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                                         Prompts::Buttons::Ok, Prompts::Answer::Ok};

// Writes a test file with the model, as a teacher's earlier session would have.
void writeTestFile(const QString& path, const std::vector<QuestionData>& questions,
                   const std::string& number = "7", const std::string& title = "Проверочная");

// Reads a test file back with the model; fails the test when it cannot.
clsTestCase readTestFile(const QString& path);

// One main window on the offscreen screen, answering its prompts from the script.
class EditorTest : public testing::Test {
protected:
    EditorTest();

    template <typename T = QWidget> T* child(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
        return found;
    }
    QToolButton* button(const QString& name) const { return child<QToolButton>(name); }
    QPlainTextEdit* question() const { return child<QPlainTextEdit>(QStringLiteral("Question")); }
    AnswerListView* answers() const { return child<AnswerListView>(QStringLiteral("Answers")); }
    // The list's rows as the view shows them.
    int answerRows() const { return answers()->model()->rowCount(); }
    QModelIndex answerIndex(int row) const { return answers()->model()->index(row, 0); }
    QRect answerRect(int row) const { return answers()->visualRect(answerIndex(row)); }
    QString answerText(int row) const { return answerIndex(row).data().toString(); }
    QString caption() const { return window->windowTitle(); }
    QString info() const;
    QString statusText() const;

    void click(const QString& buttonName);
    void trigger(const QString& menuItemName);
    QString path(const QString& name) const { return folder.filePath(name); }

    // Opens a file through "Открыть" on an unchanged test.
    void openFile(const QString& file);
    // Opens a file written from these questions.
    void openTest(const std::vector<QuestionData>& questions);
    // Adds a question with its variants by the buttons, the memo and the input box.
    void addQuestion(const QuestionData& wanted);
    // Selects a variant's row as a click would.
    void selectAnswer(int row);
    // A double click as the mouse makes one: press, release, double-click press, release.
    void doubleClickAnswers(QPoint at);
    // Where a variant's row shows its check box.
    QPoint checkBoxOf(int row) const;

    // The window goes before the prompts it refers to; the prompts then check their script.
    ScriptedPrompts prompts;
    // Every file the window touches goes through it; it fails a call only when told to.
    FailingFileSystem fileSystem;
    QTemporaryDir folder;
    std::unique_ptr<TfrmMainConstructor> window;
};

std::vector<std::pair<QString, bool>> listedAnswers(const AnswerListView* answers);
