/*
 * Writes a test as GIFT text: each exportable question becomes one block with its escaped text
 * and, in braces, one weighted line per variant. A single buffer is reused, and a block is handed
 * to the output before the next one is built. The first stop or failed write ends the loop, and
 * finishExport receives that outcome.
 */
#include "exportedQuestions.h"
#include "writers.h"

namespace {

// Special characters escaped, each line break as "\n", so that a question stays one block.
void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The backslash and the n are appended directly, past the escaping below, which would
        // double the backslash. CR LF counts as one break, a lone CR or LF as one too.
        if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
}

} // namespace

ExportResult writeGift(const clsTestCase& test, ExportOutput& output,
                       const ExchangeProgress& progress) {
    ExportResult result;
    const std::vector<ExportedQuestion> questions = exportableQuestions(test, result);
    ProgressTicker ticker(progress, questions.size());
    WriteOutcome outcome = WriteOutcome::Written;
    std::string out;
    for (std::size_t i = 0; i < questions.size() && outcome == WriteOutcome::Written; ++i) {
        const ExportedQuestion& question = questions[i];
        out.clear();
        // [plain]: the platform shows the text as it is, a "<" as a "<".
        out += "[plain]";
        appendEscaped(out, question.unit->Text);
        out += " {\n";
        for (const auto& variant : question.unit->Variants) {
            out += "\t~%";
            out += variant->Checked ? question.rightWeight : kWrongWeight;
            out += '%';
            appendEscaped(out, variant->Text);
            out += '\n';
        }
        out += "}\n\n";
        // Progress is asked before the write, so a stop leaves this block out of the output.
        if (!ticker.at(i)) {
            outcome = WriteOutcome::Stopped;
        } else if (!output.write(out)) {
            outcome = WriteOutcome::OutputFailed;
        }
    }
    finishExport(result, outcome, questions.size());
    return result;
}
