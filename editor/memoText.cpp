/*
 * Carries text between a memo and the test's model, and holds edits to what the test file can
 * store. After an edit, refuseUnstorableEdit compares the memo with the text before it, narrows
 * the change to one replaced stretch, and restores or trims only that stretch. Lengths are
 * measured on the model's form of the text, so both bytes of a line break count.
 */
#include "memoText.h"

#include "cp1251.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

QString memoTextFromModel(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string modelTextFromMemo(const QString& text) {
    // Expects line breaks as a lone "\n": a text already holding "\r\n" would come out with
    // "\r\r\n".
    return QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

QString memoText(const QPlainTextEdit& memo) {
    QString text = memo.document()->toRawText();
    for (QChar& character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            character = QLatin1Char('\n');
    }
    return text;
}

int storedLength(const QString& memoText) {
    return static_cast<int>(cp1251Length(modelTextFromMemo(memoText)));
}

namespace {

// Where an edit turned `before` into `after`: after[prefix, size - suffix) replaced the
// corresponding part of before. Neither bound splits a surrogate pair.
struct EditedRange {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};

EditedRange editedRange(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    EditedRange range;
    // For "abcd" turned into "abXd" the prefix stops at 2 and the suffix at 1, leaving "c"
    // replaced by "X".
    while (range.prefix < shorter && before[range.prefix] == after[range.prefix])
        ++range.prefix;
    // Two different pairs can share their first half; the prefix then steps back so that the whole
    // pair counts as changed.
    if (range.prefix > 0 && after[range.prefix - 1].isHighSurrogate())
        --range.prefix;
    // Limited to what the prefix left over, so the two never overlap: "aa" turned into "aaa" gives
    // prefix 2 and suffix 0, and the last "a" is the inserted one.
    while (range.suffix < shorter - range.prefix &&
           before[before.size() - 1 - range.suffix] == after[after.size() - 1 - range.suffix])
        ++range.suffix;
    if (range.suffix > 0 && after[after.size() - range.suffix].isLowSurrogate())
        --range.suffix;
    return range;
}

// Replaces the memo's text from `from` to `to` by `text`, for good: undo would bring the
// refused part back, behind the check's back.
void replaceForGood(QPlainTextEdit& memo, qsizetype from, qsizetype to, const QString& text) {
    QTextCursor cursor(memo.document());
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    cursor.insertText(text);
    memo.document()->clearUndoRedoStacks();
}

} // namespace

std::optional<InputRefusal> refuseUnstorableEdit(QPlainTextEdit& memo, const QString& textBefore) {
    const QString after = memoText(memo);
    const EditedRange range = editedRange(textBefore, after);
    const QString inserted = after.mid(range.prefix, after.size() - range.prefix - range.suffix);
    if (const std::optional<std::string> character =
            firstUnencodableCharacter(inserted.toStdString())) {
        // The inserted stretch is exchanged for the one it replaced, so a paste over a selection
        // brings the selection back.
        replaceForGood(
            memo, range.prefix, range.prefix + inserted.size(),
            textBefore.mid(range.prefix, textBefore.size() - range.prefix - range.suffix));
        return InputRefusal{QString::fromStdString(*character)};
    }
    if (storedLength(after) <= maxStoredBytes)
        return std::nullopt;
    // What the untouched text around the insertion leaves free; negative if that text alone is too
    // long, and then nothing inserted is kept.
    int budget =
        maxStoredBytes - storedLength(after.left(range.prefix) + after.right(range.suffix));
    qsizetype kept = 0;
    // Keeps the longest beginning that fits. A pure deletion has nothing inserted, so the loop is
    // skipped and the edit accepted, even if the text is still too long.
    while (kept < inserted.size()) {
        const qsizetype width =
            inserted[kept].isHighSurrogate() && kept + 1 < inserted.size() ? 2 : 1;
        // A line break costs two bytes, so with one byte left it is refused where a letter would
        // fit.
        const int bytes = storedLength(inserted.mid(kept, width));
        if (bytes > budget)
            break;
        budget -= bytes;
        kept += width;
    }
    // A text that was too long before this edit (not typed here) is left to the save's check.
    if (kept == inserted.size())
        return std::nullopt;
    replaceForGood(memo, range.prefix + kept, range.prefix + inserted.size(), {});
    return InputRefusal{};
}
