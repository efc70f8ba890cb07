/*
 * Produces large test files in memory, item by item, and can write them to disk. Each builder
 * starts an ItemWriter with the size limit, writes the header, then repeats a record while fits()
 * says that a whole one has room. The record sizes given to fits() are worked out by hand from the
 * items that follow, so the two have to change together. Files end on a record boundary, except
 * for the shape that is damaged on purpose afterwards.
 */
#include "largeTestFiles.h"

#include "cp1251.h"

#include <array>
#include <fstream>
#include <random>

namespace {

// The items of a test file, each its length byte and its shifted Windows-1251 characters.
class ItemWriter {
public:
    // The limit is not enforced by item(); a builder has to ask fits() before each record.
    // Reserving it up front avoids regrowing the string while millions of bytes are appended.
    explicit ItemWriter(std::size_t size) : limit(size) { bytes.reserve(size); }

    // An item takes one byte more than its text. The length has to fit in that byte, so a text may
    // have at most 255 characters.
    ItemWriter& item(std::string_view cp1251) {
        bytes += static_cast<char>(cp1251.size());
        WriteCodedString(bytes, cp1251);
        return *this;
    }

    // Whether a record of that many bytes still fits.
    bool fits(std::size_t recordSize) const { return bytes.size() + recordSize <= limit; }

    std::string bytes;

private:
    std::size_t limit;
};

void header(ItemWriter& out, bool random) {
    out.item(kTestFileSignature)
        .item("")
        .item("")
        .item(random ? "1" : "2")
        .item(random ? "1" : "0");
}

std::string emptyQuestions(std::size_t size) {
    ItemWriter out(size);
    header(out, true);
    // "0" takes 2 bytes and the empty text 1. With 10 bytes left, three questions are written and
    // one byte stays unused.
    while (out.fits(3))
        out.item("0").item("");
    // The result is a member of a local object, which a plain return would copy; the move hands
    // over the buffer.
    return std::move(out.bytes);
}

std::string oneQuestionOfVariants(std::size_t size, bool writersTags) {
    ItemWriter out(size);
    header(out, true);
    out.item("0").item("");
    // Written tags and flags take 2 + 1 + 2 + 2 = 7 bytes; four empty items are four length bytes.
    const std::size_t record = writersTags ? 7 : 4;
    while (out.fits(record)) {
        if (writersTags)
            out.item("1").item("").item("3").item("5");
        else
            out.item("").item("").item("").item("");
    }
    return std::move(out.bytes);
}

std::string questionsOfTwoLetterVariants(std::size_t size) {
    ItemWriter out(size);
    header(out, true);
    // A question record of 3 bytes and two variant records of 7 and 5: the first variant ticked
    // and right, so that every question can be exported.
    while (out.fits(15)) {
        out.item("0").item("");
        // An empty tag saves a byte and still starts a variant: 1 + 2 + 2 + 2 = 7 here, and 1 + 2
        // + 1 + 1 = 5 for the next one.
        out.item("").item("a").item("2").item("4");
        out.item("").item("b").item("").item("");
    }
    return std::move(out.bytes);
}

// Words of school tests; questions of about 20 to 50 letters, six variants of about 4 to 14.
std::string russianText(std::size_t size) {
    static const std::array<std::string_view, 21> words = {
        "какой", "город",  "столица", "река",     "число",    "сколько", "будет",
        "ответ", "верный", "страна",  "океан",    "материк",  "гора",    "озеро",
        "год",   "слово",  "буква",   "животное", "растение", "сумма",   "площадь"};
    // The fixed seed makes repeated runs of one build produce the same bytes, so measurements can
    // be compared.
    std::mt19937 engine(20261225);
    std::string cp1251;
    // Adds whole words until the drawn length is reached, so a text may exceed it: at 49 letters
    // of 50, a space and an 8-letter word give 58. The view returned points into the shared buffer
    // and is valid until the next call, so it has to be written out before then.
    const auto text = [&](std::size_t shortest, std::size_t longest) {
        const std::size_t target =
            std::uniform_int_distribution<std::size_t>(shortest, longest)(engine);
        cp1251.clear();
        while (cp1251.size() < target) {
            if (!cp1251.empty())
                cp1251 += ' ';
            appendAsCp1251(
                words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(engine)],
                cp1251);
        }
        return std::string_view(cp1251);
    };
    ItemWriter out(size);
    out.item(kTestFileSignature)
        .item(utf8ToCp1251("№ 7").value_or(""))
        .item(utf8ToCp1251("Проверочный тест").value_or(""))
        .item("1")
        .item("1");
    // The largest question: a text that passes 50 letters by a word and a space, six variants
    // that pass 14 so, with their items.
    constexpr std::size_t longestWord = 8;
    // This comes to 62 bytes for the question and 6 * 30 = 180 for its variants, 242 in all. A
    // longer word in the list needs a larger longestWord, or a question could pass the limit.
    constexpr std::size_t largestQuestion =
        2 + 1 + (50 + longestWord + 1) + 6 * (2 + 1 + (14 + longestWord + 1) + 2 + 2);
    while (out.fits(largestQuestion)) {
        out.item("0").item(text(20, 50));
        // Variants 0 and 3 get the flag "4" and are right; none is ticked, as "3" is not a set
        // flag.
        for (int k = 0; k < 6; ++k)
            out.item("1").item(text(4, 14)).item("3").item(k % 3 == 0 ? "4" : "5");
    }
    return std::move(out.bytes);
}

} // namespace

std::string largeTestFileBytes(LargeTestFileShape shape, std::size_t size) {
    switch (shape) {
    case LargeTestFileShape::EmptyQuestions:
        return emptyQuestions(size);
    case LargeTestFileShape::OneQuestionOfEmptyVariants:
        return oneQuestionOfVariants(size, false);
    case LargeTestFileShape::OneQuestionOfWrittenVariants:
        return oneQuestionOfVariants(size, true);
    case LargeTestFileShape::EmptyQuestionsCutShort: {
        // The last question's text item claims a byte that is not there.
        std::string bytes = emptyQuestions(size);
        // The last byte is the zero length of an empty text, so changing it damages the file
        // without changing its size.
        bytes.back() = static_cast<char>(1);
        return bytes;
    }
    case LargeTestFileShape::QuestionsOfTwoLetterVariants:
        return questionsOfTwoLetterVariants(size);
    case LargeTestFileShape::RussianText:
        return russianText(size);
    }
    return {};
}

std::string_view largeTestFileName(LargeTestFileShape shape) {
    switch (shape) {
    case LargeTestFileShape::EmptyQuestions:
        return "empty-questions";
    case LargeTestFileShape::OneQuestionOfEmptyVariants:
        return "one-question-of-empty-variants";
    case LargeTestFileShape::OneQuestionOfWrittenVariants:
        return "one-question-of-written-variants";
    case LargeTestFileShape::EmptyQuestionsCutShort:
        return "empty-questions-cut-short";
    case LargeTestFileShape::QuestionsOfTwoLetterVariants:
        return "questions-of-two-letter-variants";
    case LargeTestFileShape::RussianText:
        return "russian-text";
    }
    return {};
}

bool writeLargeTestFile(LargeTestFileShape shape, const std::string& path, std::size_t size) {
    const std::string bytes = largeTestFileBytes(shape, size);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the state tested next covers late write errors as
    // well as a failed open.
    file.close();
    return static_cast<bool>(file);
}
