// What an import reports: a test too large for a test file, and a report of many messages.

#include "importedTest.h"
#include "messageReport.h"
#include "testFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Questions of 255-letter texts and 200 such variants each, about 52 KB of test file apiece.
ImportResult importOfQuestions(int count) {
    // Filled through the same ImportedTest interface that takes questions one at a time, so the
    // message order checked later is the one finish() gives.
    ImportedTest test;
    for (int i = 0; i < count; ++i) {
        ImportedQuestion question;
        question.place = "строка " + std::to_string(i + 1);
        question.text = std::string(255, 'q');
        question.variants.assign(200, std::string(255, 'v'));
        question.right.assign(200, false);
        // The flags run parallel to the variants, 200 of each, and here the first variant alone is
        // right.
        question.right[0] = true;
        test.add(std::move(question));
    }
    test.notice("строка 1", "первое замечание");
    return test.finish();
}

TEST(ImportReport, ATestTooLargeForATestFileIsKeptWithAWarningFirst) {
    // The letters alone come to 330 × (255 + 200 × 255) = 16,914,150 bytes, already above 16 ×
    // 1,048,576 = 16,777,216.
    ImportResult tooLarge = importOfQuestions(330);
    ASSERT_TRUE(tooLarge.test);
    EXPECT_EQ(tooLarge.test->UnitCount, 330);
    ASSERT_GT(testFileSize(*tooLarge.test), kMaxTestFileSize);
    // One message is the notice importOfQuestions left, the other the size warning, expected in
    // front although the notice was added before finish() ran.
    ASSERT_EQ(tooLarge.messages.size(), 2u);
    EXPECT_EQ(tooLarge.messages[0].kind, ExchangeMessageKind::Warning);
    EXPECT_EQ(describeExchangeMessage(tooLarge.messages[0]),
              "предупреждение: Тест слишком велик для файла теста: файл занял бы 16,6 МБ, а "
              "открыть можно файл не больше 16 МБ. Уберите часть вопросов или вариантов ответа.");
}

TEST(ImportReport, BeyondAFewHundredMessagesTheRestIsCountedByKind) {
    std::vector<ExchangeMessage> messages;
    for (std::size_t i = 0; i < kReportedMessages; ++i) {
        messages.push_back({ExchangeMessageKind::Warning, "строка " + std::to_string(i), "w"});
    }
    // Exactly at the limit there is one line per message and no closing count.
    EXPECT_EQ(reportLines(messages).size(), kReportedMessages);

    for (const auto kind : {ExchangeMessageKind::Skipped, ExchangeMessageKind::Skipped,
                            ExchangeMessageKind::Notice}) {
        messages.push_back({kind, "строка 9", "x"});
    }
    const std::vector<std::string> lines = reportLines(messages);
    // Three messages over the limit add one line, not three. Its counts cover just the messages
    // left out, so the warnings already listed do not appear in them and it says 0 for that kind.
    ASSERT_EQ(lines.size(), kReportedMessages + 1);
    EXPECT_EQ(lines.front(), "строка 0: предупреждение: w");
    EXPECT_EQ(lines.back(), "… и ещё 3 (пропущено: 2, предупреждений: 0, замечаний: 1)");
}

} // namespace
