/*
 * Writes a test's questions as Aiken text, one output call a question. aikenRefusal names the
 * reason why a question does not fit the format, or nothing if it does, and exportableQuestions is
 * given it to judge by. The writing loop does no checks of its own and relies on that judgement:
 * one right answer, single-line variants and no more of them than there are letters.
 */
#include "exportedQuestions.h"
#include "sourceText.h"
#include "writers.h"

namespace {

constexpr std::int32_t kLetters = 26;

bool looksLikeAikenLine(std::string_view line) {
    // In a question's text such a line would be read back by readAiken as an answer or a variant.
    return line.starts_with("ANSWER:") || isAikenVariantLine(line);
}

std::optional<std::string> aikenRefusal(const clsTestUnit& unit) {
    std::int32_t right = 0;
    for (const auto& variant : unit.Variants) {
        right += variant->Checked ? 1 : 0;
        if (variant->Text.empty()) {
            return std::string("в формате Aiken нет пустых вариантов ответа");
        }
        if (variant->Text.find_first_of("\r\n") != std::string::npos) {
            return std::string("в формате Aiken вариант ответа занимает одну строку");
        }
        // Outer spaces would be lost on reading, because the reader trims each variant.
        if (variant->Text != trimmed(variant->Text)) {
            return std::string("в формате Aiken вариант ответа не начинается и не кончается "
                               "пробелом");
        }
    }
    // Both none and several are refused: with 12, 30 and 64 checked the count is 3.
    if (right != 1) {
        return "в формате Aiken у вопроса ровно один правильный ответ, а у этого их " +
               std::to_string(right);
    }
    if (unit.VariantCount > kLetters) {
        return std::string("в формате Aiken у вопроса не больше 26 вариантов");
    }
    if (isBlank(unit.Text)) {
        return std::string("в формате Aiken у вопроса должен быть текст");
    }
    for (const SourceLine& line : splitLines(unit.Text)) {
        // The reader skips blank lines and trims the others, so such a text would come back
        // changed.
        if (isBlank(line.text) || line.text != trimmed(line.text) ||
            looksLikeAikenLine(line.text)) {
            return std::string("в формате Aiken в тексте вопроса нет пустых строк, пробелов в "
                               "начале и конце строк и строк вида «A. …» или «ANSWER:»");
        }
    }
    return std::nullopt;
}

} // namespace

ExportResult writeAiken(const clsTestCase& test, ExportOutput& output,
                        const ExchangeProgress& progress) {
    ExportResult result;
    const std::vector<ExportedQuestion> questions = exportableQuestions(test, result, aikenRefusal);
    ProgressTicker ticker(progress, questions.size());
    WriteOutcome outcome = WriteOutcome::Written;
    std::string out;
    for (std::size_t i = 0; i < questions.size() && outcome == WriteOutcome::Written; ++i) {
        const ExportedQuestion& question = questions[i];
        out.clear();
        for (const SourceLine& line : splitLines(question.unit->Text)) {
            out += line.text;
            // Whatever line breaks the text holds, the file gets a plain line feed.
            out += '\n';
        }
        char letter = 'A';
        char rightLetter = 'A';
        for (const auto& variant : question.unit->Variants) {
            // Just one variant is checked by now: for 14, 15, 16 with 15 checked, the letter kept
            // is B.
            if (variant->Checked) {
                rightLetter = letter;
            }
            out += letter;
            out += ". ";
            out += variant->Text;
            out += '\n';
            ++letter;
        }
        out += "ANSWER: ";
        out += rightLetter;
        out += "\n\n";
        // Asked before the write, so a stop leaves the current question out as a whole, and the
        // changed outcome ends the loop.
        if (!ticker.at(i)) {
            outcome = WriteOutcome::Stopped;
        } else if (!output.write(out)) {
            outcome = WriteOutcome::OutputFailed;
        }
    }
    finishExport(result, outcome, questions.size());
    return result;
}
