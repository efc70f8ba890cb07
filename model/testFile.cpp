#include "testFile.h"

#include "cp1251.h"
#include "mainUnit.h"

#include <utility>

namespace {

constexpr std::size_t kLongestItem = 255;

bool appendItem(std::string& stream, const std::string& utf8) {
    const std::optional<std::string> bytes = utf8ToCp1251(utf8);
    if (!bytes || bytes->size() > kLongestItem) {
        return false;
    }
    stream += static_cast<char>(bytes->size());
    WriteCodedString(stream, *bytes);
    return true;
}

// Reads item after item; a file that ends inside an item is damaged.
class ItemReader {
public:
    explicit ItemReader(CodedReadStream stream) : stream(stream) {}

    bool atEnd() const { return stream.position >= stream.bytes.size(); }

    std::optional<std::string> next() {
        if (atEnd()) {
            return std::nullopt;
        }
        const auto length = static_cast<unsigned char>(stream.bytes[stream.position++]);
        return ReadCodedString(stream, length);
    }

    std::optional<std::string> nextText() {
        std::optional<std::string> item = next();
        if (!item) {
            return std::nullopt;
        }
        return cp1251ToUtf8(*item);
    }

private:
    CodedReadStream stream;
};

// Reads the file into a test of its own, so that a damaged file changes nothing.
bool readTest(ItemReader& reader, clsTestCase& scratch) {
    std::optional<std::string> number = reader.nextText();
    std::optional<std::string> title = reader.nextText();
    std::optional<std::string> randomUnits = reader.next();
    std::optional<std::string> randomVariants = reader.next();
    if (!number || !title || !randomUnits || !randomVariants) {
        return false;
    }
    scratch.Number = std::move(*number);
    scratch.Title = std::move(*title);
    scratch.RandomUnits = *randomUnits == "1";
    scratch.RandomVariants = *randomVariants == "1";

    while (!reader.atEnd()) {
        const std::optional<std::string> tag = reader.next();
        if (!tag) {
            return false;
        }
        if (*tag == "0") {
            std::optional<std::string> text = reader.nextText();
            if (!text) {
                return false;
            }
            scratch.AddUnit();
            scratch.Units.back()->Text = std::move(*text);
            continue;
        }
        // Any other tag starts a variant, which needs a question to belong to.
        std::optional<std::string> text = reader.nextText();
        const std::optional<std::string> checked = reader.next();
        const std::optional<std::string> right = reader.next();
        if (scratch.UnitCount == 0 || !text || !checked || !right) {
            return false;
        }
        clsTestUnit& unit = *scratch.Units.back();
        unit.AddVariant();
        clsTestVariant& variant = *unit.Variants.back();
        variant.Text = std::move(*text);
        variant.Checked = *checked == "2";
        variant.Right = *right == "4";
    }
    return true;
}

} // namespace

void WriteCodedString(std::string& stream, std::string_view text) {
    for (const char character : text) {
        stream += static_cast<char>(static_cast<unsigned char>(character) + kTestFileShift);
    }
}

std::optional<std::string> ReadCodedString(CodedReadStream& stream, std::size_t count) {
    if (stream.bytes.size() - stream.position < count) {
        return std::nullopt;
    }
    std::string text(stream.bytes.substr(stream.position, count));
    for (char& character : text) {
        character = static_cast<char>(static_cast<unsigned char>(character) - stream.shift);
    }
    stream.position += count;
    return text;
}

std::optional<std::uint8_t> signatureShift(std::string_view firstBytes) {
    if (firstBytes.size() < kSignatureItemSize ||
        static_cast<unsigned char>(firstBytes[0]) != kTestFileSignature.size()) {
        return std::nullopt;
    }
    // The signature's first character is known, so its stored byte gives the writer's shift.
    const auto shift = static_cast<std::uint8_t>(static_cast<unsigned char>(firstBytes[1]) -
                                                 static_cast<unsigned char>('O'));
    CodedReadStream stream{firstBytes, 1, shift};
    if (ReadCodedString(stream, kTestFileSignature.size()) != kTestFileSignature) {
        return std::nullopt;
    }
    return shift;
}

std::optional<std::string> encodeTestFile(const clsTestCase& test) {
    std::string stream;
    stream += static_cast<char>(kTestFileSignature.size());
    WriteCodedString(stream, kTestFileSignature);
    if (!appendItem(stream, test.Number) || !appendItem(stream, test.Title)) {
        return std::nullopt;
    }
    appendItem(stream, test.RandomUnits ? "1" : "2");
    appendItem(stream, test.RandomVariants ? "1" : "0");
    for (const auto& unit : test.Units) {
        appendItem(stream, "0");
        if (!appendItem(stream, unit->Text)) {
            return std::nullopt;
        }
        for (const auto& variant : unit->Variants) {
            appendItem(stream, "1");
            if (!appendItem(stream, variant->Text)) {
                return std::nullopt;
            }
            appendItem(stream, variant->Checked ? "2" : "3");
            appendItem(stream, variant->Right ? "4" : "5");
        }
    }
    return stream;
}

ParseOutcome parseTestFile(std::string_view bytes, clsTestCase& test) {
    const std::optional<std::uint8_t> shift = signatureShift(bytes);
    if (!shift) {
        return ParseOutcome::NotATestFile;
    }
    ItemReader reader(CodedReadStream{bytes, kSignatureItemSize, *shift});
    clsTestCase scratch;
    if (!readTest(reader, scratch)) {
        return ParseOutcome::Damaged;
    }
    // From here on nothing can fail half-way.
    test.Units.reserve(test.Units.size() + scratch.Units.size());
    test.Number = std::move(scratch.Number);
    test.Title = std::move(scratch.Title);
    test.RandomUnits = scratch.RandomUnits;
    test.RandomVariants = scratch.RandomVariants;
    // The questions are appended as whole objects; the test's own questions stay where they are.
    for (auto& unit : scratch.Units) {
        test.Units.push_back(std::move(unit));
        ++test.UnitCount;
    }
    return ParseOutcome::Loaded;
}
