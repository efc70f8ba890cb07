#pragma once

#include "mainUnit.h"
#include "storableInput.h"

#include <QString>
#include <optional>
#include <string>

class QPlainTextEdit;

// The memo shows a line break as "\n"; the test holds it as CR LF, as the test file does.
QString memoTextFromModel(const std::string& text);
std::string modelTextFromMemo(const QString& text);

// The memo's text as it holds it, line breaks as "\n". Qt's plain-text form would also turn a
// non-breaking space into a space, which the test file keeps apart.
QString memoText(const QPlainTextEdit& memo);

// The most bytes one text of the test file can hold.
inline constexpr int maxStoredBytes = static_cast<int>(kLongestStorableText);

// Bytes the memo's text takes in the test file: Windows-1251, a line break counting two.
int storedLength(const QString& memoText);

// Takes back what the memo's last edit brought that the test file cannot hold, given the text
// before that edit: an edit that inserted a character Windows-1251 lacks is undone whole, and
// of one that inserted more than maxStoredBytes allow, what goes beyond is removed. What was
// refused, if anything; the memo has then reported a change again, with the text it now holds,
// and its undo history is gone.
std::optional<InputRefusal> refuseUnstorableEdit(QPlainTextEdit& memo, const QString& textBefore);
