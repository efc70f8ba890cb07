#pragma once

#include <cstddef>
#include <string>

// The largest test files the reader accepts (kMaxTestFileSize), built item by item in the file's
// own format without going through the model, for the benches and for measuring how the programs
// cope with them.

struct LargeTestFile {
    std::string bytes;
    std::size_t questions = 0;
};

// As many empty questions as fit (about 5.6 million).
LargeTestFile emptyQuestionsFile();
// As many questions as fit, each with an empty text and two one-letter variants, the first right.
LargeTestFile twoLetterVariantsFile();
