#include "mainUnit.h"

#include <iostream>
#include <string>

namespace {

// Line breaks shown as the escapes, so that one item stays on one line.
std::string oneLine(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    return shown;
}

} // namespace

// describe_test_file <file.orvik>: prints a test file as the model reads it, one line per item,
// for the end-to-end test to compare with what it entered.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: describe_test_file <file.orvik>\n";
        return 2;
    }
    clsTestCase test;
    test.Clear();
    test.FileName = argv[1];
    if (!test.LoadFromFile()) {
        std::cerr << "cannot read " << test.FileName << " as a test file\n";
        return 1;
    }
    std::cout << "number: " << oneLine(test.Number) << "\n"
              << "title: " << oneLine(test.Title) << "\n"
              << "random questions: " << (test.RandomUnits ? "yes" : "no") << "\n"
              << "random variants: " << (test.RandomVariants ? "yes" : "no") << "\n";
    for (int k = 0; k < test.UnitCount; ++k) {
        const clsTestUnit& unit = *test.Units[static_cast<std::size_t>(k)];
        std::cout << "question " << k + 1 << ": " << oneLine(unit.Text) << "\n";
        for (const auto& variant : unit.Variants) {
            const char* mark = variant->Right != variant->Checked ? "?"
                               : variant->Right                   ? "+"
                                                                  : "-";
            std::cout << "  " << mark << " " << oneLine(variant->Text) << "\n";
        }
    }
    return 0;
}
