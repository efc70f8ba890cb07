// A QTI 2.1 content package: imsmanifest.xml, test.xml (the assessmentTest) and one item a
// question in items/.

#include "exportedQuestions.h"
#include "sourceText.h"
#include "writers.h"
#include "xmlOutput.h"
#include "zipArchive.h"

namespace {

constexpr const char* kQtiNamespace = "http://www.imsglobal.org/xsd/imsqti_v2p1";
constexpr const char* kMatchCorrect =
    "http://www.imsglobal.org/question/qti_v2p1/rptemplates/match_correct";

// Names an item in its own file, the test and the manifest alike, so all three must take it from
// here: a reference matches only if the strings are equal. The word in front also keeps the
// identifier from starting with a digit, which QTI identifiers may not do. Question 7 gives
// "item7".
std::string itemId(std::int32_t number) {
    return "item" + std::to_string(number);
}
// Serves as both the ZIP entry name and the href in the manifest and the test, relative to the
// package root, so a change here moves the file and its references together.
std::string itemPath(std::int32_t number) {
    return "items/" + itemId(number) + ".xml";
}
// Built from the variant's position in the question, counted from one: index 0 gives "choice1".
std::string choiceId(std::size_t index) {
    return "choice" + std::to_string(index + 1);
}

// Each line break as <br/>, so that the lines come back as lines.
void writeLines(XmlOutput& out, std::string_view text) {
    bool first = true;
    for (const SourceLine& line : splitLines(text)) {
        // The break goes before each line but the first, so "a\nb" becomes a, <br/>, b. A line
        // break at the very end of the text adds no <br/>, since splitLines yields no empty last
        // line for it.
        if (!first) {
            out.start("br");
            out.end();
        }
        out.text(line.text);
        first = false;
    }
}

// Writes one question as a complete document. The parts follow the order the QTI schema sets:
// response declaration, outcome declaration, body, response processing. The identifier RESPONSE
// ties the declaration to the interaction, and the match_correct template reads RESPONSE and sets
// SCORE, so neither name can be changed alone.
bool writeItem(ExportOutput& output, const ExportedQuestion& question, bool shuffle) {
    XmlOutput out(output);
    out.start("assessmentItem");
    out.attribute("xmlns", kQtiNamespace);
    out.attribute("identifier", itemId(question.number));
    out.attribute("title", "Вопрос " + std::to_string(question.number));
    out.attribute("adaptive", "false");
    out.attribute("timeDependent", "false");

    out.start("responseDeclaration");
    out.attribute("identifier", "RESPONSE");
    out.attribute("cardinality", "multiple");
    out.attribute("baseType", "identifier");
    out.start("correctResponse");
    const auto& variants = question.unit->Variants;
    // The same indexes over the same variants name the choices in the body below, so the two loops
    // must not diverge. With the second and third of four variants checked, the values are choice2
    // and choice3.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i]->Checked) {
            out.element("value", choiceId(i));
        }
    }
    out.end();
    out.end();

    out.start("outcomeDeclaration");
    out.attribute("identifier", "SCORE");
    out.attribute("cardinality", "single");
    out.attribute("baseType", "float");
    out.end();

    out.start("itemBody");
    out.start("choiceInteraction");
    out.attribute("responseIdentifier", "RESPONSE");
    out.attribute("shuffle", shuffle ? "true" : "false");
    // Zero means no limit in QTI, so the number of right variants isn't given away.
    out.attribute("maxChoices", "0");
    out.start("prompt");
    writeLines(out, question.unit->Text);
    out.end();
    for (std::size_t i = 0; i < variants.size(); ++i) {
        out.start("simpleChoice");
        out.attribute("identifier", choiceId(i));
        writeLines(out, variants[i]->Text);
        out.end();
    }
    out.end();
    out.end();

    out.start("responseProcessing");
    out.attribute("template", kMatchCorrect);
    out.end();
    out.end();
    return out.finish();
}

bool writeTest(ExportOutput& output, const clsTestCase& test,
               const std::vector<ExportedQuestion>& questions, ProgressTicker& ticker) {
    XmlOutput out(output);
    out.start("assessmentTest");
    out.attribute("xmlns", kQtiNamespace);
    out.attribute("identifier", "test");
    out.attribute("title", test.Title);
    out.start("testPart");
    out.attribute("identifier", "part1");
    out.attribute("navigationMode", "nonlinear");
    out.attribute("submissionMode", "simultaneous");
    out.start("assessmentSection");
    out.attribute("identifier", "section1");
    out.attribute("title", test.Title);
    out.attribute("visible", "true");
    out.start("ordering");
    out.attribute("shuffle", test.RandomUnits ? "true" : "false");
    out.end();
    const std::size_t n = questions.size();
    // The manifest has used up the ticks below 4 * n, so this loop reports 4 * n to 5 * n - 1. The
    // failure test comes first, so no progress is told once the output has failed. A stop only
    // ends the loop: the elements are still closed, and the function can return true.
    for (std::size_t i = 0; i < n && !out.failed() && ticker.at(4 * n + i); ++i) {
        const ExportedQuestion& question = questions[i];
        out.start("assessmentItemRef");
        out.attribute("identifier", itemId(question.number));
        out.attribute("href", itemPath(question.number));
        out.end();
    }
    out.end();
    out.end();
    out.end();
    return out.finish();
}

// Leaves the resource element open, so that the caller can add dependencies after the file; each
// call needs an out.end() of its own to match.
void writeResource(XmlOutput& out, const std::string& id, const char* type,
                   const std::string& href) {
    out.start("resource");
    out.attribute("identifier", id);
    out.attribute("type", type);
    out.attribute("href", href);
    out.start("file");
    out.attribute("href", href);
    out.end();
}

bool writeManifest(ExportOutput& output, const std::vector<ExportedQuestion>& questions,
                   ProgressTicker& ticker) {
    const std::size_t n = questions.size();
    XmlOutput out(output);
    out.start("manifest");
    out.attribute("xmlns", "http://www.imsglobal.org/xsd/imscp_v1p1");
    out.attribute("identifier", "manifest");
    out.start("metadata");
    out.element("schema", "QTIv2.1 Package");
    out.element("schemaversion", "1.0.0");
    out.end();
    // IMS packaging expects this element even when it holds no organization.
    out.start("organizations");
    out.end();
    out.start("resources");
    // Still open during the loop below, which puts the test's dependency on each item inside it;
    // the end after the loop closes it.
    writeResource(out, "test", "imsqti_test_xmlv2p1", "test.xml");
    for (std::size_t i = 0; i < n && !out.failed() && ticker.at(i); ++i) {
        const ExportedQuestion& question = questions[i];
        out.start("dependency");
        out.attribute("identifierref", itemId(question.number));
        out.end();
    }
    out.end();
    // Ticks run from n in steps of three, one step for each resource, and stay below 4 * n, where
    // the test takes over.
    for (std::size_t i = 0; i < n && !out.failed() && ticker.at(n + 3 * i); ++i) {
        const ExportedQuestion& question = questions[i];
        writeResource(out, itemId(question.number), "imsqti_item_xmlv2p1",
                      itemPath(question.number));
        // Closes the resource writeResource left open; an item has no dependencies to add.
        out.end();
    }
    out.end();
    out.end();
    return out.finish();
}

// The entry name, its content made by write.
template <typename Write> bool addEntry(ZipWriter& zip, std::string_view name, Write write) {
    // The steps run in this order and stop at the first failure, so an entry whose content failed
    // is not finished. The writer's XmlOutput is gone by the time write returns, before the entry
    // is finished.
    return zip.startEntry(name) && write(zip.entry()) && zip.finishEntry();
}

} // namespace

ExportResult writeQtiPackage(const clsTestCase& test, ExportOutput& output,
                             const ExchangeProgress& progress) {
    ExportResult result;
    const std::vector<ExportedQuestion> questions = exportableQuestions(test, result, xmlUnfitText);
    // Checked before the ZipWriter exists, so an export with no questions leaves the output
    // untouched. Past this point n is at least 1.
    if (questions.empty()) {
        refuseEmptyExport(result);
        return result;
    }
    // Progress in about the bytes each part takes: for each question a line of the manifest's
    // dependencies (1), its resource (3), its line of the test (1) and its item (16).
    const std::size_t n = questions.size();
    // Each part reports from its own offset, so the value only grows. With 10 questions the total
    // is 210: dependencies from 0, resources from 10, the test from 40 and items from 50 to 194.
    ProgressTicker ticker(progress, 21 * n);
    ZipWriter zip(output);
    bool written =
        addEntry(zip, "imsmanifest.xml",
                 [&](ExportOutput& entry) { return writeManifest(entry, questions, ticker); }) &&
        addEntry(zip, "test.xml",
                 [&](ExportOutput& entry) { return writeTest(entry, test, questions, ticker); });
    for (std::size_t i = 0; i < n && written && ticker.at(5 * n + 16 * i); ++i) {
        // The lambda captures i by reference, which holds because addEntry calls it before
        // returning.
        written = addEntry(zip, itemPath(questions[i].number), [&](ExportOutput& entry) {
            return writeItem(entry, questions[i], test.RandomVariants);
        });
    }
    // A writer that was stopped can still report success, so written alone doesn't prove the
    // package complete; the ticker is asked too, and only a complete package gets zip.finish().
    written = written && !ticker.wasStopped() && zip.finish();
    finishExport(result,
                 ticker.wasStopped() ? WriteOutcome::Stopped
                 : written           ? WriteOutcome::Written
                                     : WriteOutcome::OutputFailed,
                 n);
    return result;
}
