#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The in-memory test: a test holds questions, a question holds answer variants.
// Text is UTF-8 in memory; the test file holds Windows-1251 (see testFile.h).
// Arrays own their objects, so an object never moves when an array grows; operations
// that reorder or remove copy contents between objects in place.

class clsTestVariant {
public:
    std::string Text;
    bool Checked = false;
    bool Right = false;

    void CopyTo(clsTestVariant& Dest) const;
};

class clsTestUnit {
public:
    std::string Text;
    std::vector<std::unique_ptr<clsTestVariant>> Variants;
    std::int32_t VariantCount = 0;

    // Indexes are 1-based.
    void AddVariant();
    void DeleteVariant(std::int32_t Index);
    // Safe with Dest being this very object.
    void CopyTo(clsTestUnit& Dest) const;
    bool IsRight() const;
};

struct TestFileResult;

// The most bytes one text of a test file can hold: its length is stored in one byte.
inline constexpr std::size_t kLongestStorableText = 255;

// Which text of a test the test file cannot hold, and why.
struct UnstorableText {
    enum class Place { Number, Title, Question, Variant };
    enum class Reason { NoByteForCharacter, LongerThan255Bytes };

    Place place = Place::Number;
    std::int32_t question = 0; // 1-based, for Question and Variant
    std::int32_t variant = 0;  // 1-based, for Variant
    Reason reason = Reason::NoByteForCharacter;
    std::string character; // UTF-8, the first character with no Windows-1251 byte
};

class clsTestCase {
public:
    std::string Number;
    std::string Title;
    std::vector<std::unique_ptr<clsTestUnit>> Units;
    std::int32_t UnitCount = 0;
    // A new test asks for both kinds of random order until the author switches them off.
    bool RandomUnits = true;
    bool RandomVariants = true;
    std::string FileName;

    // Empties the test, back to the state of a new one.
    void Clear();
    void AddUnit();
    // 1-based; out-of-range indexes change nothing.
    void DeleteUnit(std::int32_t Index);

    // Writes the test to FileName, replacing an existing file only once the new one is
    // complete on disk. False, with the old file untouched, on any failure, and before
    // anything is written when a text cannot be stored. Why it failed goes to result, if given
    // (testFileStorage.h).
    bool SaveToFile(TestFileResult* result = nullptr);
    // Reads FileName and appends its questions; on any failure the test is unchanged.
    bool LoadFromFile(TestFileResult* result = nullptr);

    // The first text, in file order, that the test file cannot hold.
    std::optional<UnstorableText> FindUnstorableText() const;
};
