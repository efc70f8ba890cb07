#pragma once

#include <QString>

class Prompts;
class QWidget;
struct SystemError;
struct TestFileResult;
struct UnstorableText;

// What both programs tell the user when a test file does not load or does not save.

// The reader's own message about the file, if it has one (warning icon, caption "Ошибка"), then
// "Не удалось открыть файл" (error icon, caption "Ошибка!").
void showLoadFailure(Prompts& prompts, QWidget* parent, const TestFileResult& result);
// A file the reader took but the program refuses: why (as the reader's messages are shown), then
// "Не удалось открыть файл".
void showLoadRefusal(Prompts& prompts, QWidget* parent, const QString& reason);
// "Не удалось сохранить файл" and, on a line of its own, why (error icon, caption "Ошибка!"):
// the text the file cannot hold, the test too large for a file, or the system's reason.
void showSaveFailure(Prompts& prompts, QWidget* parent, const TestFileResult& result);

QString saveFailureText(const TestFileResult& result);
// The system's reason, in Russian, as one sentence.
QString systemErrorText(const SystemError& error);
// A character as the messages name it: «×» (U+00D7).
QString characterName(const QString& character);
// Which text of the test the file cannot hold, and why, as one sentence.
QString unstorableTextDescription(const UnstorableText& unstorable);

// A text written with Windows line breaks (CR LF, and LF CR in one of the reader's messages) as
// Qt shows it: Qt breaks a line at LF alone and would take the CR for a second break.
QString withQtLineBreaks(QString text);
