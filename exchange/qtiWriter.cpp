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

std::string itemId(std::int32_t number) {
    return "item" + std::to_string(number);
}
std::string itemPath(std::int32_t number) {
    return "items/" + itemId(number) + ".xml";
}
std::string choiceId(std::size_t index) {
    return "choice" + std::to_string(index + 1);
}

// Each line break as <br/>, so that the lines come back as lines.
void writeLines(XmlOutput& out, std::string_view text) {
    bool first = true;
    for (const SourceLine& line : splitLines(text)) {
        if (!first) {
            out.start("br");
            out.end();
        }
        out.text(line.text);
        first = false;
    }
}

std::optional<std::string> itemXml(const ExportedQuestion& question, bool shuffle) {
    XmlOutput out;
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

std::optional<std::string> testXml(const clsTestCase& test,
                                   const std::vector<ExportedQuestion>& questions) {
    XmlOutput out;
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
    for (const ExportedQuestion& question : questions) {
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

std::optional<std::string> manifestXml(const std::vector<ExportedQuestion>& questions) {
    XmlOutput out;
    out.start("manifest");
    out.attribute("xmlns", "http://www.imsglobal.org/xsd/imscp_v1p1");
    out.attribute("identifier", "manifest");
    out.start("metadata");
    out.element("schema", "QTIv2.1 Package");
    out.element("schemaversion", "1.0.0");
    out.end();
    out.start("organizations");
    out.end();
    out.start("resources");
    writeResource(out, "test", "imsqti_test_xmlv2p1", "test.xml");
    for (const ExportedQuestion& question : questions) {
        out.start("dependency");
        out.attribute("identifierref", itemId(question.number));
        out.end();
    }
    out.end();
    for (const ExportedQuestion& question : questions) {
        writeResource(out, itemId(question.number), "imsqti_item_xmlv2p1",
                      itemPath(question.number));
        out.end();
    }
    out.end();
    out.end();
    return out.finish();
}

std::optional<std::string> package(const clsTestCase& test,
                                   const std::vector<ExportedQuestion>& questions) {
    std::vector<std::pair<std::string, std::string>> files;
    const auto add = [&](std::string name, std::optional<std::string> content) {
        if (!content) {
            return false;
        }
        files.emplace_back(std::move(name), std::move(*content));
        return true;
    };
    if (!add("imsmanifest.xml", manifestXml(questions)) ||
        !add("test.xml", testXml(test, questions))) {
        return std::nullopt;
    }
    for (const ExportedQuestion& question : questions) {
        if (!add(itemPath(question.number), itemXml(question, test.RandomVariants))) {
            return std::nullopt;
        }
    }
    return writeZip(files);
}

} // namespace

ExportResult writeQtiPackage(const clsTestCase& test) {
    ExportResult result;
    const std::vector<ExportedQuestion> questions = exportableQuestions(test, result, xmlUnfitText);
    std::optional<std::string> bytes;
    if (!questions.empty()) {
        bytes = package(test, questions);
    }
    finishExport(result, std::move(bytes), questions.size());
    return result;
}
