/*
 * Parses the same bytes into a test with one question and into an empty one, and compares
 * descriptions from describeTest to find changes. The first pass guards what was already there,
 * the second the round trip through encodeTestFile.
 */
#include "testFileCheck.h"

#include "mainUnit.h"
#include "testData.h"
#include "testFile.h"

namespace {

void addExistingQuestion(clsTestCase& test) {
    TestData existing;
    existing.number = "прежний";
    existing.questions = {{"уже был", {{"вариант", false}}}};
    fillTest(test, existing);
}

} // namespace

std::string testFileCheckProblem(std::string_view bytes) {
    clsTestCase test;
    addExistingQuestion(test);
    const std::string before = describeTest(test);
    const ParseOutcome outcome = parseTestFile(bytes, test);
    if (outcome != ParseOutcome::Loaded) {
        return describeTest(test) == before ? std::string() : "a refused file changed the test";
    }
    // Only the first question's text is compared, so questions loaded after it are free to differ.
    if (test.UnitCount < 1 || test.Units[0]->Text != "уже был") {
        return "the test's own question was lost or changed";
    }

    // Starts empty so that the round trip covers the file's content alone.
    clsTestCase fromFile;
    if (parseTestFile(bytes, fromFile) != ParseOutcome::Loaded) {
        return "the same bytes read differently the second time";
    }
    const std::optional<std::string> saved = encodeTestFile(fromFile);
    if (!saved) {
        return "a test read from a file cannot be written back";
    }
    clsTestCase again;
    if (parseTestFile(*saved, again) != ParseOutcome::Loaded) {
        return "a test written back cannot be read";
    }
    // Descriptions are compared, not bytes: the saved form may differ from the input as long as it
    // reads as the same test.
    if (describeTest(again) != describeTest(fromFile)) {
        return "a test written back reads as another test";
    }
    return std::string();
}
