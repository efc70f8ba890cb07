/*
 * Prepares a test for paper: a copy with its right answers settled, a short mark for its order,
 * and the number for its heading. The mark hashes question and answer texts in the order they
 * stand, so it has to be computed from the test in the order that is printed.
 */
#include "paperCopy.h"

#include <cstdint>
#include <cstdio>

clsTestCase paperCopy(const clsTestCase& test) {
    clsTestCase copy;
    copy.Clear();
    copy.Number = test.Number;
    copy.Title = test.Title;
    copy.RandomUnits = test.RandomUnits;
    copy.RandomVariants = test.RandomVariants;
    for (const auto& unit : test.Units) {
        copy.AddUnit();
        unit->CopyTo(*copy.Units.back());
        for (const auto& variant : copy.Units.back()->Variants)
            variant->Right = variant->Checked;
    }
    return copy;
}

namespace {

// FNV-1a: small, and the same on every system, so that a mark can be checked anywhere.
class TextHash {
public:
    void add(const std::string& text) {
        for (const char c : text)
            addByte(static_cast<unsigned char>(c));
        // A separator, so that moving text from one item to the next changes the hash.
        addByte(0);
    }
    std::uint32_t value() const { return hash; }

private:
    void addByte(unsigned char byte) {
        hash ^= byte;
        hash *= 16777619U;
    }
    std::uint32_t hash = 2166136261U;
};

} // namespace

std::string variantMarkOf(const clsTestCase& paper) {
    // Shuffling either the questions or the answers is enough to need a mark.
    if (!paper.RandomUnits && !paper.RandomVariants)
        return {};
    TextHash hash;
    for (const auto& unit : paper.Units) {
        hash.add(unit->Text);
        for (const auto& variant : unit->Variants)
            hash.add(variant->Text);
    }
    // Folds the halves together so that all 32 bits count: 0x12345678 gives 0x1234 ^ 0x5678 =
    // 0x444C, printed as "444C".
    const std::uint32_t folded = (hash.value() >> 16) ^ (hash.value() & 0xFFFFU);
    char mark[5];
    std::snprintf(mark, sizeof mark, "%04X", static_cast<unsigned>(folded));
    return mark;
}

std::string printedNumberOf(const clsTestCase& test) {
    // The check for an empty number must come first, as front() needs a character.
    const bool startsWithDigit =
        !test.Number.empty() && test.Number.front() >= '0' && test.Number.front() <= '9';
    return startsWithDigit ? "Тест № " + test.Number : test.Number;
}
