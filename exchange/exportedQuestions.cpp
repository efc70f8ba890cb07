/*
 * Selects the questions an export can hold and translates the way a writer ended into the fields
 * of its result. exportableQuestions comes first and reports each refused question as a message;
 * finishExport comes last and is told how many questions went out. The selected questions point
 * into the test, which must therefore outlive them.
 */
#include "exportedQuestions.h"

#include <array>
#include <utility>

namespace {

// The grades Moodle offers that are 100/k for a whole k.
constexpr std::array<std::pair<std::int32_t, const char*>, 11> kGrades = {{
    {1, "100"},
    {2, "50"},
    {3, "33.33333"},
    {4, "25"},
    {5, "20"},
    {6, "16.66667"},
    {7, "14.28571"},
    {8, "12.5"},
    {9, "11.11111"},
    {10, "10"},
    {20, "5"},
}};

const char* gradeFor(std::int32_t rightCount) {
    for (const auto& [count, grade] : kGrades) {
        if (count == rightCount) {
            return grade;
        }
    }
    return nullptr;
}

bool xmlCarries(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, CR and LF are the only characters below 0x20 that XML 1.0 allows. Without the
        // unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
        // be refused as well.
        if (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<ExportedQuestion> exportableQuestions(const clsTestCase& test, ExportResult& result,
                                                  const FormatCheck& formatCheck) {
    std::vector<ExportedQuestion> questions;
    for (std::int32_t i = 0; i < test.UnitCount; ++i) {
        const clsTestUnit& unit = *test.Units[static_cast<std::size_t>(i)];
        // The number is the position in the test, so refused questions leave gaps: with the second
        // refused, 1 is followed by 3.
        ExportedQuestion question{i + 1, &unit, 0, {}};
        for (const auto& variant : unit.Variants) {
            question.rightCount += variant->Checked ? 1 : 0;
        }
        std::optional<std::string> refusal;
        const char* grade = gradeFor(question.rightCount);
        if (unit.VariantCount < 2) {
            refusal = "у вопроса меньше двух вариантов ответа";
        } else if (question.rightCount == 0) {
            // Must come before the null test: gradeFor(0) is null too, and the message would then
            // speak of 100/0.
            refusal = "у вопроса нет ни одного правильного варианта";
        } else if (grade == nullptr) {
            refusal = "правильных вариантов " + std::to_string(question.rightCount) +
                      ", а оценки 100/" + std::to_string(question.rightCount) +
                      " % нет в списке оценок Moodle (годится 1-10 или 20 правильных)";
        } else if (formatCheck) {
            // Runs last, so a format's own check sees only questions that passed the shared rules.
            refusal = formatCheck(unit);
        }
        if (refusal) {
            addExchangeMessage(result.messages, result.unkeptMessages,
                               {ExchangeMessageKind::Skipped,
                                "вопрос " + std::to_string(question.number),
                                "вопрос не экспортирован: " + *refusal});
            continue;
        }
        // Not null here, since a missing grade is a refusal. It points to a string literal and
        // needs no owner.
        question.rightWeight = grade;
        questions.push_back(question);
    }
    return questions;
}

std::optional<std::string> xmlUnfitText(const clsTestUnit& unit) {
    bool fits = xmlCarries(unit.Text);
    for (const auto& variant : unit.Variants) {
        fits = fits && xmlCarries(variant->Text);
    }
    if (fits) {
        return std::nullopt;
    }
    return "в тексте есть управляющий символ, который нельзя записать в XML";
}

void refuseEmptyExport(ExportResult& result) {
    result.failure = "В тесте нет ни одного вопроса, который можно экспортировать.";
}

void finishExport(ExportResult& result, WriteOutcome outcome, std::size_t exportedCount) {
    // Checked before the outcome, so an export without questions gets this failure however the run
    // ended.
    if (exportedCount == 0) {
        refuseEmptyExport(result);
        return;
    }
    switch (outcome) {
    case WriteOutcome::Written:
        // failure stays empty, which is how callers recognise success.
        break;
    case WriteOutcome::OutputFailed:
        result.outputFailed = true;
        result.failure = kOutOfMemoryExportMessage;
        break;
    case WriteOutcome::Stopped:
        result.cancelled = true;
        result.failure = "Экспорт отменён.";
        break;
    }
}
