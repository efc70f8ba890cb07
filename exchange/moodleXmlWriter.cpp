/*
 * Writes a test as Moodle XML, streaming elements through XmlOutput to the given output instead of
 * building a tree. start and end calls must pair up, and attributes come right after the start of
 * their element. Each question is written as multichoice with several answers allowed, and the
 * weights carry which variants are right. The loop ends early on a stop or a failed output, and
 * finishExport receives the way it ended.
 */
#include "exportedQuestions.h"
#include "writers.h"
#include "xmlOutput.h"

namespace {

void writeText(XmlOutput& out, const char* holder, std::string_view text) {
    out.start(holder);
    // Plain text: the platform shows a "<" in a question as a "<".
    out.attribute("format", "plain_text");
    out.element("text", text);
    out.end();
}

} // namespace

ExportResult writeMoodleXml(const clsTestCase& test, ExportOutput& output,
                            const ExchangeProgress& progress) {
    ExportResult result;
    // xmlUnfitText adds a check for this format; the GIFT writer calls the same function without
    // one.
    const std::vector<ExportedQuestion> questions = exportableQuestions(test, result, xmlUnfitText);
    if (questions.empty()) {
        refuseEmptyExport(result);
        return result;
    }
    ProgressTicker ticker(progress, questions.size());
    XmlOutput out(output);
    out.start("quiz");
    // The failure is tested before the ticker, so no further progress is reported once the output
    // has failed.
    for (std::size_t i = 0; i < questions.size() && !out.failed() && ticker.at(i); ++i) {
        const ExportedQuestion& question = questions[i];
        out.start("question");
        out.attribute("type", "multichoice");
        out.start("name");
        out.element("text", "Вопрос " + std::to_string(question.number));
        out.end();
        writeText(out, "questiontext", question.unit->Text);
        out.element("defaultgrade", "1");
        // Never "single", even with one right variant: the test's model does not set such
        // questions apart.
        out.element("single", "false");
        // The order of variants is an option of the whole test, so every question repeats it.
        out.element("shuffleanswers", test.RandomVariants ? "1" : "0");
        out.element("answernumbering", "abc");
        for (const auto& variant : question.unit->Variants) {
            out.start("answer");
            out.attribute("fraction", variant->Checked ? question.rightWeight : kWrongWeight);
            out.attribute("format", "plain_text");
            out.element("text", variant->Text);
            out.end();
        }
        out.end();
    }
    // A stop leaves the quiz element open and skips out.finish; the output is incomplete and
    // reported as stopped.
    if (ticker.wasStopped()) {
        finishExport(result, WriteOutcome::Stopped, questions.size());
        return result;
    }
    out.end();
    finishExport(result, out.finish() ? WriteOutcome::Written : WriteOutcome::OutputFailed,
                 questions.size());
    return result;
}
