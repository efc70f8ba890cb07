#include "hostileTestFiles.h"

#include "testFile.h"

namespace {

// One item of the file: its length byte and its characters, shifted as our writer shifts them.
void appendItem(std::string& file, std::string_view text) {
    file += static_cast<char>(text.size());
    WriteCodedString(file, text);
}

std::string header() {
    std::string file;
    appendItem(file, kTestFileSignature);
    appendItem(file, ""); // Number
    appendItem(file, ""); // Title
    appendItem(file, "1");
    appendItem(file, "1");
    return file;
}

// The bytes of one repeated unit of the shape: a question, or a variant.
std::string unitOf(HostileShape shape) {
    std::string unit;
    switch (shape) {
    case HostileShape::EmptyQuestions:
    case HostileShape::CutShort:
        appendItem(unit, "0");
        appendItem(unit, "");
        break;
    case HostileShape::EmptyVariants:
        // Any tag but "0" starts a variant; empty flags read as not ticked and not right.
        for (int item = 0; item < 4; ++item)
            appendItem(unit, "");
        break;
    case HostileShape::EmptyVariantsWriterTags:
        appendItem(unit, "1");
        appendItem(unit, "");
        appendItem(unit, "3");
        appendItem(unit, "5");
        break;
    case HostileShape::TwoLetterVariants:
        appendItem(unit, "0");
        appendItem(unit, "");
        for (const char* letter : {"a", "b"}) {
            appendItem(unit, "1");
            appendItem(unit, letter);
            appendItem(unit, "");
            appendItem(unit, "");
        }
        break;
    }
    return unit;
}

} // namespace

bool hostileShapeNamed(std::string_view name, HostileShape& shape) {
    static const struct {
        std::string_view name;
        HostileShape shape;
    } shapes[] = {{"a", HostileShape::EmptyQuestions},
                  {"b", HostileShape::EmptyVariants},
                  {"b2", HostileShape::EmptyVariantsWriterTags},
                  {"d", HostileShape::CutShort},
                  {"e", HostileShape::TwoLetterVariants}};
    for (const auto& known : shapes) {
        if (known.name == name) {
            shape = known.shape;
            return true;
        }
    }
    return false;
}

std::string hostileTestFile(HostileShape shape, std::size_t size) {
    std::string file = header();
    const bool variants =
        shape == HostileShape::EmptyVariants || shape == HostileShape::EmptyVariantsWriterTags;
    if (variants)
        file += unitOf(HostileShape::EmptyQuestions);
    const std::string unit = unitOf(shape);
    if (file.size() < size) {
        const std::size_t units = (size - file.size()) / unit.size();
        file.reserve(file.size() + units * unit.size());
        for (std::size_t k = 0; k < units; ++k)
            file += unit;
    }
    if (shape == HostileShape::CutShort && file.size() >= 2) {
        // The last question's text item promises a character the file no longer holds.
        file.back() = 1;
    }
    return file;
}

std::string hostileTestFile(HostileShape shape) {
    return hostileTestFile(shape, kMaxTestFileSize);
}
