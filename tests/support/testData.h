#pragma once

#include <optional>
#include <string>
#include <vector>

class clsTestCase;

// A test as plain data: what the tests, the examples' generator, the benches and the fuzz check
// build their tests from. Texts are UTF-8, as in the model.
struct VariantData {
    std::string text;
    bool right = false;
    // The tick (Checked) where it is not the right flag, as a student's answers in a run are;
    // unset, the variant is ticked exactly when it is right.
    std::optional<bool> checked = std::nullopt;
};

struct QuestionData {
    std::string text;
    std::vector<VariantData> variants;
};

struct TestData {
    std::string number;
    std::string title;
    bool randomUnits = false;
    bool randomVariants = false;
    std::vector<QuestionData> questions;
};

// Replaces test's contents (its FileName included) with data. A variant is ticked as its checked
// says, else exactly when it is right, as its author left it in the editor and as it is saved.
void fillTest(clsTestCase& test, const TestData& data);
// Appends one question with its variants, ticked as fillTest ticks them.
void addQuestion(clsTestCase& test, const QuestionData& question);
// Writes data as the test file at path, with the model's own writer; false when that fails.
bool saveTest(const TestData& data, const std::string& path);

// A GIFT bank within the 16 MiB an import reads whose test takes 16.4 MB as a test file, more than
// the programs open: 648 questions of a 255-letter text and 100 variants of 255 letters each.
std::string giftTooLargeForATestFile();

// The whole content of a test, one line per item (line breaks in texts shown as \r and \n), so
// that two tests compare as texts and a failed comparison shows where they differ. Each variant
// shows its tick and its right flag as "[xR]". Counts that disagree with the arrays are named.
// The file name is not part of the content and is not shown.
std::string describeTest(const clsTestCase& test);
