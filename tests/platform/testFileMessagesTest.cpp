// What both programs show when a test file does not load or does not save.

#include "testFileMessages.h"

#include "scriptedPrompts.h"
#include "testFile.h"
#include "testFileStorage.h"

#include <gtest/gtest.h>

namespace {

using Outcome = TestFileResult::Outcome;
using Kind = SystemError::Kind;

// Closes each failed load in the table below, whatever its outcome. It carries no reason, unlike
// the message of a failed save.
const Prompts::Message openFailed{QStringLiteral("Не удалось открыть файл"),
                                  QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                                  Prompts::Buttons::Ok, Prompts::Answer::Ok};

// What the reader itself reports: a warning, with a title that lacks the exclamation mark of the
// messages for a failed open or save.
Prompts::Message readersMessage(const QString& text) {
    return {text, QStringLiteral("Ошибка"), Prompts::Icon::Warning, Prompts::Buttons::Ok,
            Prompts::Answer::Ok};
}

TestFileResult resultOf(Outcome outcome, std::optional<SystemError> error = std::nullopt) {
    TestFileResult result;
    result.outcome = outcome;
    result.systemError = error;
    return result;
}

// Each outcome is run against a script of the messages expected in order. CannotRead has one
// message, the others two: the reader's explanation, then openFailed.
TEST(TestFileMessages, AFailedLoadShowsTheReadersMessageFirstThenTheFailure) {
    struct Case {
        Outcome outcome;
        QString readersText; // empty: the reader has nothing to say
    };
    const Case cases[] = {
        {Outcome::CannotRead, {}},
        // One line break for the signature message's LF CR, as Qt takes a CR for a second one.
        {Outcome::NotATestFile, QStringLiteral("Файл не является файлом Orvik,\nлибо его версия "
                                               "отличается от текущей (01).")},
        {Outcome::Damaged,
         QStringLiteral("Файл повреждён: его содержимое обрывается на середине или записано не "
                        "по порядку. Тест из этого файла не загружен.")},
        {Outcome::TooLarge, QStringLiteral("Файл слишком велик для файла теста (больше 16 МБ). "
                                           "Тест из этого файла не загружен.")},
        {Outcome::OutOfMemory, QStringLiteral("Недостаточно памяти, чтобы открыть этот файл.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        ScriptedPrompts prompts;
        if (!c.readersText.isEmpty())
            prompts.expectMessage(readersMessage(c.readersText));
        prompts.expectMessage(openFailed);
        // Each outcome gets the same system error, yet openFailed has no reason in it: a failed
        // load must not show the error's cause.
        showLoadFailure(prompts, nullptr, resultOf(c.outcome, SystemError{Kind::NoAccess, 13}));
        // Catches a message that was scripted but not shown, which comparing the shown messages
        // alone would miss.
        EXPECT_TRUE(prompts.allAnswered());
    }
}

TEST(TestFileMessages, AFailedSaveSaysWhyInRussian) {
    // The wording follows the kind, not the number: NotFound and FileNotFound both carry 2 but
    // read differently. Only Other puts its number into the text, as 1234 does.
    const std::pair<SystemError, QString> cases[] = {
        {{Kind::NoSpace, 28}, QStringLiteral("Недостаточно места на диске.")},
        {{Kind::QuotaExceeded, 122}, QStringLiteral("Превышена дисковая квота.")},
        {{Kind::NoAccess, 13}, QStringLiteral("Нет доступа к файлу или папке.")},
        {{Kind::ReadOnly, 30}, QStringLiteral("Диск доступен только для чтения.")},
        {{Kind::FileTooLarge, 27}, QStringLiteral("Превышен допустимый размер файла.")},
        {{Kind::NotFound, 2}, QStringLiteral("Папка не найдена.")},
        {{Kind::FileNotFound, 2}, QStringLiteral("Файл не найден.")},
        {{Kind::NameTooLong, 36}, QStringLiteral("Слишком длинное имя файла.")},
        {{Kind::NotAFile, 0},
         QStringLiteral("Под этим именем уже есть папка или устройство, а не файл.")},
        {{Kind::InUse, 16}, QStringLiteral("Файл занят другой программой.")},
        {{Kind::DeviceError, 5}, QStringLiteral("Ошибка чтения или записи на диске.")},
        {{Kind::DeviceGone, 19}, QStringLiteral("Диск недоступен: он извлечён или отключён.")},
        {{Kind::Other, 1234}, QStringLiteral("Системная ошибка (код 1234).")},
    };
    for (const auto& [error, reason] : cases) {
        SCOPED_TRACE(reason.toStdString());
        ScriptedPrompts prompts;
        // The reason goes on a second line of the same message box, where a failed load may use
        // two boxes.
        prompts.expectMessage({QStringLiteral("Не удалось сохранить файл\n") + reason,
                               QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                               Prompts::Buttons::Ok, Prompts::Answer::Ok});
        showSaveFailure(prompts, nullptr, resultOf(Outcome::CannotWrite, error));
        EXPECT_TRUE(prompts.allAnswered());
    }
}

TEST(TestFileMessages, AnUnstorableTextIsTheReasonOfItsSave) {
    TestFileResult result = resultOf(Outcome::Unstorable);
    // The 3 comes back as the question's number in the text, so it is shown as given, without
    // adding one.
    result.unstorable = UnstorableText{
        UnstorableText::Place::Question, 3, 0, UnstorableText::Reason::LongerThan255Bytes, {}};
    EXPECT_EQ(saveFailureText(result),
              QStringLiteral("Не удалось сохранить файл\nВопрос 3: текст длиннее 255 знаков, файл "
                             "теста не может его хранить."));
}

TEST(TestFileMessages, ATestTooLargeForItsFileIsTheReasonOfItsSave) {
    TestFileResult result = resultOf(Outcome::TooLargeToSave);
    // Just over the limit reads as more than 16 MB, not as 16,0.
    result.fileSize = kMaxTestFileSize + 1;
    // The size is rounded up to tenths of a megabyte: one byte over 16 MB becomes 16,1. Rounding
    // to the nearest would claim the file takes 16,0 MB, which the same sentence says can be
    // opened.
    EXPECT_EQ(saveFailureText(result),
              QStringLiteral("Не удалось сохранить файл\nТест слишком велик для файла теста: файл "
                             "занял бы 16,1 МБ, а открыть можно файл не больше 16 МБ. Уберите "
                             "часть вопросов или вариантов ответа."));
}

TEST(TestFileMessages, WindowsLineBreaksBecomeOneLineBreakEach) {
    // Either order of CR and LF counts as one break and a lone LF stays as it is: the five break
    // characters here become three.
    EXPECT_EQ(withQtLineBreaks(QStringLiteral("а\r\nб\n\rв\nг")), QStringLiteral("а\nб\nв\nг"));
}

} // namespace
