#pragma once

#include "exchangeResult.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rules every writer shares. Every question goes out as a multiple-answer question: each right
// variant (one ticked in the editor: Checked, as a save writes it) weighs 100/k % of the mark,
// each wrong one -100 %, so only the exact set of right variants earns the full mark.

struct ExportedQuestion {
    std::int32_t number = 0; // 1-based
    const clsTestUnit* unit = nullptr;
    std::int32_t rightCount = 0;
    const char* rightWeight = nullptr; // "50", "33.33333": 100/k from Moodle's list of grades
};

inline constexpr const char* kWrongWeight = "-100";

inline constexpr const char* kOutOfMemoryExportMessage =
    "Недостаточно памяти, чтобы составить файл.";

// Why a format cannot hold this question, if it cannot.
using FormatCheck = std::function<std::optional<std::string>(const clsTestUnit& unit)>;

// The questions that can go out; each one refused is reported in result's messages.
std::vector<ExportedQuestion> exportableQuestions(const clsTestCase& test, ExportResult& result,
                                                  const FormatCheck& formatCheck = {});

// A reason when a text holds a character XML 1.0 cannot carry (a control character).
std::optional<std::string> xmlUnfitText(const clsTestUnit& unit);

// How a writer's run ended.
enum class WriteOutcome { Written, OutputFailed, Stopped };

// Sets the failure (and cancelled) unless the export was written; no question exportable is a
// failure too.
void finishExport(ExportResult& result, WriteOutcome outcome, std::size_t exportedCount);

// The failure when no question can go out: the writers then write nothing at all.
void refuseEmptyExport(ExportResult& result);
