/*
 * Turns the result of loading or saving a test file into Russian texts and shows them through the
 * prompts. A failed load shows the reader's message and then the general error, or the general
 * error alone if there is no such message. A failed save becomes a single box: the general
 * sentence, at most one cause and, where it applies, a note about a file already written.
 */
#include "testFileMessages.h"

#include "captions.h"
#include "prompts.h"
#include "systemErrorText.h"
#include "testFile.h"
#include "testFileStorage.h"

#include <QList>

namespace {

const QString openFailedText = QStringLiteral("Не удалось открыть файл");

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

} // namespace

// The code point as well, since the character may be invisible.
QString characterName(const QString& character) {
    // toUcs4() joins a surrogate pair into one code point. Only the first code point is given, and
    // an empty text gives U+0000.
    const QList<uint> codes = character.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    // Padded to at least four digits: D7 becomes 00D7, while a five-digit code stays whole.
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("«%1» (U+%2)").arg(character, hex);
}

void showLoadFailure(Prompts& prompts, QWidget* parent, const TestFileResult& result) {
    const std::string_view message = readersMessage(result);
    if (message.empty()) {
        prompts.error(parent, openFailedText, ErrorCaption);
        return;
    }
    // The length is passed along because a string_view need not end in a null byte.
    showLoadRefusal(prompts, parent,
                    withQtLineBreaks(
                        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))));
}

void showLoadRefusal(Prompts& prompts, QWidget* parent, const QString& reason) {
    prompts.warn(parent, reason, QString::fromUtf8(kErrorCaption));
    prompts.error(parent, openFailedText, ErrorCaption);
}

void showSaveFailure(Prompts& prompts, QWidget* parent, const TestFileResult& result) {
    prompts.error(parent, saveFailureText(result), ErrorCaption);
}

QString saveFailureText(const TestFileResult& result) {
    QString text = QStringLiteral("Не удалось сохранить файл");
    // Only the first cause present is told, in this order: with an unstorable text and a system
    // error both set, the user reads about the text.
    if (result.unstorable)
        text += QLatin1Char('\n') + unstorableTextDescription(*result.unstorable);
    else if (result.outcome == TestFileResult::Outcome::TooLargeToSave)
        text += QLatin1Char('\n') + QString::fromStdString(tooLargeToSaveText(result.fileSize));
    else if (result.systemError)
        text += QLatin1Char('\n') + systemErrorText(*result.systemError);
    // Outside the chain above, so the note follows whichever cause was added, or none.
    if (result.replacedAnyway)
        text += QStringLiteral("\nФайл уже записан, но система не подтвердила, что он сохранён на "
                               "диске. Сохраните тест ещё раз.");
    return text;
}

QString systemErrorText(const SystemError& error) {
    return QString::fromStdString(describeSystemError(error));
}

QString unstorableTextDescription(const UnstorableText& unstorable) {
    switch (unstorable.reason) {
    case UnstorableText::Reason::NoByteForCharacter:
        return QStringLiteral("%1: знак %2 нельзя сохранить в файле теста (его нет в кодировке "
                              "Windows-1251).")
            .arg(placeName(unstorable),
                 characterName(QString::fromStdString(unstorable.character)));
    // The reason counts bytes and the message characters: in Windows-1251 each character takes one
    // byte.
    case UnstorableText::Reason::LongerThan255Bytes:
        return QStringLiteral("%1: текст длиннее %2 знаков, файл теста не может его хранить.")
            .arg(placeName(unstorable))
            .arg(kLongestStorableText);
    }
    return {};
}

QString withQtLineBreaks(QString text) {
    // LF CR LF CR becomes LF LF CR here, and the next step turns the last pair into LF: two breaks
    // stay two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return text;
}
