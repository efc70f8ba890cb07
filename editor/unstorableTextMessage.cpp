/*
 * Puts together the sentence that tells the user why a text of the test cannot be saved. The place
 * found by placeName opens the sentence and the reason chooses the rest; the character is named
 * only when it is the cause, not when the text is too long.
 */
#include "unstorableTextMessage.h"

#include <QList>

namespace {

QString placeName(const UnstorableText& unstorable) {
    switch (unstorable.place) {
    case UnstorableText::Place::Number:
        return QStringLiteral("Номер теста");
    case UnstorableText::Place::Title:
        return QStringLiteral("Название теста");
    case UnstorableText::Place::Question:
        return QStringLiteral("Вопрос %1").arg(unstorable.question);
    case UnstorableText::Place::Variant:
        return QStringLiteral("Вопрос %1, вариант ответа %2")
            .arg(unstorable.question)
            .arg(unstorable.variant);
    }
    return {};
}

// The code point as well, since the character may be invisible.
QString characterName(const std::string& character) {
    const QString text = QString::fromStdString(character);
    const QList<uint> codes = text.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    // Short codes are padded to four digits and longer ones stay whole: é has the code E9 and is
    // shown as U+00E9. A text without code points shows U+0000.
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("«%1» (U+%2)").arg(text, hex);
}

} // namespace

QString describeUnstorableText(const UnstorableText& unstorable) {
    switch (unstorable.reason) {
    case UnstorableText::Reason::NoByteForCharacter:
        return QStringLiteral("%1: знак %2 нельзя сохранить в файле теста (его нет в кодировке "
                              "Windows-1251).")
            .arg(placeName(unstorable), characterName(unstorable.character));
    case UnstorableText::Reason::LongerThan255Bytes:
        return QStringLiteral("%1: текст длиннее 255 знаков, файл теста не может его хранить.")
            .arg(placeName(unstorable));
    }
    return {};
}
