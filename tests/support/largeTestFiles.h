#pragma once

#include "testFile.h"

#include <cstddef>
#include <string>
#include <string_view>

// Test files as large as the reader accepts, each of one shape that costs a program the most
// objects per byte of file. Written item by item, as any writer may write them (the reader takes
// any tag other than "0" for a variant and any flag other than "2" or "4" for "not set").
enum class LargeTestFileShape {
    EmptyQuestions,               // questions with an empty text and no variants
    OneQuestionOfEmptyVariants,   // one question, its variants of empty tags, texts and flags
    OneQuestionOfWrittenVariants, // the same with the tags and flags the model's writer uses
    EmptyQuestionsCutShort,       // EmptyQuestions ending inside its last item: a damaged file
    QuestionsOfTwoLetterVariants, // questions of two one-letter variants, the first right
    RussianText,                  // questions and variants of Russian words, as real tests are
};

// The bytes of a file of that shape, at most `size` bytes long (the reader's limit by default).
std::string largeTestFileBytes(LargeTestFileShape shape, std::size_t size = kMaxTestFileSize);

// A short name for the shape, fit for a file name or a benchmark's argument.
std::string_view largeTestFileName(LargeTestFileShape shape);

// Writes largeTestFileBytes(shape, size) to path; false when that fails.
bool writeLargeTestFile(LargeTestFileShape shape, const std::string& path,
                        std::size_t size = kMaxTestFileSize);
