#include "testFile.h"

#include "cp1251.h"
#include "mainUnit.h"

#include <utility>

namespace {

// Writes one item; scratch is a buffer reused for every text of a file.
bool appendItem(std::string& stream, const std::string& utf8, std::string& scratch) {
    scratch.clear();
    if (!appendAsCp1251(utf8, scratch) || scratch.size() > kLongestStorableText) {
        return false;
    }
    stream += static_cast<char>(scratch.size());
    WriteCodedString(stream, scratch);
    return true;
}

// The length byte and the characters of one item.
std::uint64_t itemSize(std::string_view utf8) {
    return 1 + cp1251Length(utf8);
}

// Reads item after item; a file that ends inside an item is damaged.
class ItemReader {
public:
    explicit ItemReader(CodedReadStream stream) : stream(stream) {}

    bool atEnd() const { return stream.position >= stream.bytes.size(); }

    // The next item's Windows-1251 characters, valid until the next call.
    std::optional<std::string_view> next() {
        if (atEnd()) {
            return std::nullopt;
        }
        const auto length = static_cast<unsigned char>(stream.bytes[stream.position]);
        if (stream.bytes.size() - stream.position - 1 < length) {
            return std::nullopt;
        }
        ++stream.position;
        ReadCodedString(stream, length, scratch); // cannot fail: the length was checked above
        return std::string_view(scratch);
    }

    std::optional<std::string> nextText() {
        const std::optional<std::string_view> item = next();
        if (!item) {
            return std::nullopt;
        }
        return cp1251ToUtf8(*item);
    }

    // Whether the next item is exactly text; nothing when the file ends inside it.
    std::optional<bool> nextIs(std::string_view text) {
        const std::optional<std::string_view> item = next();
        if (!item) {
            return std::nullopt;
        }
        return *item == text;
    }

private:
    CodedReadStream stream;
    // One buffer for the Windows-1251 form of every item of a file.
    std::string scratch;
};

// Reads the file into a test of its own, so that a damaged file changes nothing.
bool readTest(ItemReader& reader, clsTestCase& scratch) {
    std::optional<std::string> number = reader.nextText();
    std::optional<std::string> title = reader.nextText();
    const std::optional<bool> randomUnits = reader.nextIs("1");
    const std::optional<bool> randomVariants = reader.nextIs("1");
    if (!number || !title || !randomUnits || !randomVariants) {
        return false;
    }
    scratch.Number = std::move(*number);
    scratch.Title = std::move(*title);
    scratch.RandomUnits = *randomUnits;
    scratch.RandomVariants = *randomVariants;

    while (!reader.atEnd()) {
        const std::optional<bool> questionTag = reader.nextIs("0");
        if (!questionTag) {
            return false;
        }
        if (*questionTag) {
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
        const std::optional<bool> checked = reader.nextIs("2");
        const std::optional<bool> right = reader.nextIs("4");
        if (scratch.UnitCount == 0 || !text || !checked || !right) {
            return false;
        }
        clsTestUnit& unit = *scratch.Units.back();
        unit.AddVariant();
        clsTestVariant& variant = *unit.Variants.back();
        variant.Text = std::move(*text);
        variant.Checked = *checked;
        variant.Right = *right;
    }
    return true;
}

} // namespace

std::string tooLargeToSaveText(std::uint64_t fileSize) {
    // Tenths of a megabyte, rounded up, so that a file just over the limit does not read as 16,0.
    constexpr std::uint64_t kTenth = 1024 * 1024 / 10;
    const std::uint64_t tenths = (fileSize + kTenth - 1) / kTenth;
    return "Тест слишком велик для файла теста: файл занял бы " + std::to_string(tenths / 10) +
           "," + std::to_string(tenths % 10) + " МБ, а открыть можно файл не больше " +
           std::to_string(kMaxTestFileSize / (1024 * 1024)) +
           " МБ. Уберите часть вопросов или вариантов ответа.";
}

std::uint64_t testFileSize(const clsTestCase& test) {
    // Each flag and tag is an item of one character.
    constexpr std::uint64_t kFlagItem = 2;
    std::uint64_t size =
        kSignatureItemSize + itemSize(test.Number) + itemSize(test.Title) + 2 * kFlagItem;
    for (const auto& unit : test.Units) {
        size += kFlagItem + itemSize(unit->Text);
        for (const auto& variant : unit->Variants) {
            size += 3 * kFlagItem + itemSize(variant->Text);
        }
    }
    return size;
}

void WriteCodedString(std::string& stream, std::string_view text) {
    const std::size_t start = stream.size();
    stream.resize(start + text.size());
    char* out = stream.data() + start;
    for (const char character : text) {
        *out++ = static_cast<char>(static_cast<unsigned char>(character) + kTestFileShift);
    }
}

std::optional<std::string> ReadCodedString(CodedReadStream& stream, std::size_t count) {
    std::string text;
    if (!ReadCodedString(stream, count, text)) {
        return std::nullopt;
    }
    return text;
}

bool ReadCodedString(CodedReadStream& stream, std::size_t count, std::string& text) {
    if (stream.position > stream.bytes.size() || stream.bytes.size() - stream.position < count) {
        return false;
    }
    text.resize(count);
    const auto* in = reinterpret_cast<const unsigned char*>(stream.bytes.data() + stream.position);
    auto* out = reinterpret_cast<unsigned char*>(text.data());
    const std::uint8_t shift = stream.shift;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<unsigned char>(in[i] - shift);
    }
    stream.position += count;
    return true;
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
    stream.reserve(static_cast<std::size_t>(testFileSize(test)));
    std::string scratch;
    const auto item = [&](const std::string& text) { return appendItem(stream, text, scratch); };
    stream += static_cast<char>(kTestFileSignature.size());
    WriteCodedString(stream, kTestFileSignature);
    if (!item(test.Number) || !item(test.Title)) {
        return std::nullopt;
    }
    item(test.RandomUnits ? "1" : "2");
    item(test.RandomVariants ? "1" : "0");
    for (const auto& unit : test.Units) {
        item("0");
        if (!item(unit->Text)) {
            return std::nullopt;
        }
        for (const auto& variant : unit->Variants) {
            item("1");
            if (!item(variant->Text)) {
                return std::nullopt;
            }
            item(variant->Checked ? "2" : "3");
            item(variant->Right ? "4" : "5");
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
