#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds the bytes of a test file by hand, item by item, as a writer with the given shift would
// store them. Texts are given in Windows-1251. Independent of the writer under test.
class TestFileBytes {
public:
    explicit TestFileBytes(std::uint8_t shift) : shift(shift) {}

    TestFileBytes& item(std::string_view cp1251) {
        bytes += static_cast<char>(cp1251.size());
        for (const char c : cp1251) {
            bytes += static_cast<char>(static_cast<unsigned char>(c) + shift);
        }
        return *this;
    }

    // Signature, number, title and the two option items, as they are given.
    TestFileBytes& header(std::string_view number, std::string_view title,
                          std::string_view randomUnits, std::string_view randomVariants) {
        item("OrvikFile01").item(number).item(title).item(randomUnits).item(randomVariants);
        return endRecord();
    }

    TestFileBytes& question(std::string_view text) { return item("0").item(text).endRecord(); }

    TestFileBytes& variant(std::string_view text, bool checked, bool right) {
        item("1").item(text).item(checked ? "2" : "3").item(right ? "4" : "5");
        return endRecord();
    }

    TestFileBytes& endRecord() {
        recordEnds.push_back(bytes.size());
        return *this;
    }

    std::string bytes;
    // Where each record ends: a file cut there is whole, only shorter.
    std::vector<std::size_t> recordEnds;

private:
    std::uint8_t shift;
};
