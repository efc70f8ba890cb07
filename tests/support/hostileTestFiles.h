#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Test files of the most the reader accepts, each of the shape that costs a program the most
// memory or time for its size: what the benchmarks measure and the tests open.
enum class HostileShape {
    EmptyQuestions,          // a: nothing but questions with no text and no variants
    EmptyVariants,           // b: one question of variants whose every item is empty
    EmptyVariantsWriterTags, // b2: the same with the tags and flags our writer writes
    CutShort,                // d: EmptyQuestions ending inside its last item (damaged)
    TwoLetterVariants,       // e: questions of two variants of one letter each
};

// The shapes by their short names ("a", "b", "b2", "d", "e"), for the programs that take one.
bool hostileShapeNamed(std::string_view name, HostileShape& shape);

// The bytes of a test file of that shape, as large as fits in size bytes (the reader's limit by
// default).
std::string hostileTestFile(HostileShape shape, std::size_t size);
std::string hostileTestFile(HostileShape shape);
