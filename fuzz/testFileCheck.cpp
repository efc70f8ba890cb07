#include "testFileCheck.h"

#include "mainUnit.h"
#include "testFile.h"

namespace {

std::string contentsOf(const clsTestCase& test) {
    std::string out = test.Number + '\x01' + test.Title + '\x01' + (test.RandomUnits ? '1' : '0') +
                      (test.RandomVariants ? '1' : '0') + std::to_string(test.UnitCount) + '\x01';
    if (static_cast<std::size_t>(test.UnitCount) != test.Units.size()) {
        out += "unit count differs from the array";
    }
    for (const auto& unit : test.Units) {
        out += unit->Text + '\x02' + std::to_string(unit->VariantCount) + '\x02';
        if (static_cast<std::size_t>(unit->VariantCount) != unit->Variants.size()) {
            out += "variant count differs from the array";
        }
        for (const auto& variant : unit->Variants) {
            out += variant->Text + '\x03' + (variant->Checked ? '1' : '0') +
                   (variant->Right ? '1' : '0');
        }
    }
    return out;
}

void addExistingQuestion(clsTestCase& test) {
    test.Clear();
    test.Number = "прежний";
    test.AddUnit();
    test.Units[0]->Text = "уже был";
    test.Units[0]->AddVariant();
    test.Units[0]->Variants[0]->Text = "вариант";
}

} // namespace

std::string testFileCheckProblem(std::string_view bytes) {
    clsTestCase test;
    addExistingQuestion(test);
    const std::string before = contentsOf(test);
    const ParseOutcome outcome = parseTestFile(bytes, test);
    if (outcome != ParseOutcome::Loaded) {
        return contentsOf(test) == before ? std::string() : "a refused file changed the test";
    }
    if (test.UnitCount < 1 || test.Units[0]->Text != "уже был") {
        return "the test's own question was lost or changed";
    }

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
    if (contentsOf(again) != contentsOf(fromFile)) {
        return "a test written back reads as another test";
    }
    return std::string();
}
