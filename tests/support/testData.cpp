/*
 * Turns plain test data into the model's objects, saves them, and renders a model test as text for
 * comparison. Filling clears the test and then appends question by question through the same
 * helper that callers can use to extend an existing test. Saving fills a temporary test and hands
 * it to the model's writer. A separate generator builds a large GIFT bank as raw text, without
 * touching the model.
 */
#include "testData.h"

#include "mainUnit.h"

void fillTest(clsTestCase& test, const TestData& data) {
    test.Clear();
    test.Number = data.number;
    test.Title = data.title;
    test.RandomUnits = data.randomUnits;
    test.RandomVariants = data.randomVariants;
    for (const QuestionData& question : data.questions) {
        addQuestion(test, question);
    }
}

void addQuestion(clsTestCase& test, const QuestionData& question) {
    test.AddUnit();
    clsTestUnit& unit = *test.Units.back();
    unit.Text = question.text;
    for (const VariantData& variant : question.variants) {
        unit.AddVariant();
        clsTestVariant& added = *unit.Variants.back();
        added.Text = variant.text;
        // An unset tick follows the right flag; a set one wins, so right = true with checked =
        // false gives a right variant left unticked, shown as "[ R]".
        added.Checked = variant.checked.value_or(variant.right);
        added.Right = variant.right;
    }
}

bool saveTest(const TestData& data, const std::string& path) {
    clsTestCase test;
    fillTest(test, data);
    // Set after filling, because fillTest clears the file name too.
    test.FileName = path;
    return test.SaveToFile();
}

namespace {

// Line breaks (and the backslash that shows them) escaped, so that one item stays on one line.
std::string oneLine(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\\') {
            // Doubling the backslash keeps a typed backslash and n distinct from a real line
            // break, which shows a single backslash.
            shown += "\\\\";
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

std::string describeTest(const clsTestCase& test) {
    const auto flag = [](bool value) { return value ? std::string("1") : std::string("0"); };
    std::string out = "Number: " + oneLine(test.Number) + "\nTitle: " + oneLine(test.Title) +
                      "\nRandomUnits: " + flag(test.RandomUnits) +
                      "\nRandomVariants: " + flag(test.RandomVariants) +
                      "\nUnitCount: " + std::to_string(test.UnitCount) + "\n";
    // The loop below walks the array, not the count, so a wrong count is reported but never
    // indexes past the end. A negative count casts to a huge value and is reported as well.
    if (static_cast<std::size_t>(test.UnitCount) != test.Units.size()) {
        out += "!! Units holds " + std::to_string(test.Units.size()) + "\n";
    }
    for (std::size_t k = 0; k < test.Units.size(); ++k) {
        const clsTestUnit& unit = *test.Units[k];
        out += "Question " + std::to_string(k + 1) + ": " + oneLine(unit.Text) + "\n";
        if (static_cast<std::size_t>(unit.VariantCount) != unit.Variants.size()) {
            out += "!! VariantCount " + std::to_string(unit.VariantCount) + ", Variants holds " +
                   std::to_string(unit.Variants.size()) + "\n";
        }
        for (const auto& variant : unit.Variants) {
            out += std::string("  [") + (variant->Checked ? 'x' : ' ') +
                   (variant->Right ? 'R' : ' ') + "] " + oneLine(variant->Text) + "\n";
        }
    }
    return out;
}

std::string giftTooLargeForATestFile() {
    // Each text costs a byte more in the test file than here, each variant six more.
    std::string question(255, 'q');
    question += "{=";
    question.append(255, 'v');
    for (int i = 1; i < 100; ++i) {
        question += '~';
        question.append(255, 'w');
    }
    question += "}\n\n";
    std::string bank;
    // One question takes 255 + 2 + 255 + 99 * 256 + 3 = 25859 bytes, so 648 make 16756632, just
    // under 16 MiB (16777216); one more would pass it.
    bank.reserve(648 * question.size());
    for (int i = 0; i < 648; ++i) {
        bank += question;
    }
    return bank;
}
