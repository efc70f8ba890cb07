// Writes one test file of each large shape into a folder, for measuring the programs on them
// (time, peak memory, a memory limit): write_large_test_files <folder>.

#include "largeTestFiles.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_large_test_files <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (const LargeTestFileShape shape :
         {LargeTestFileShape::EmptyQuestions, LargeTestFileShape::OneQuestionOfEmptyVariants,
          LargeTestFileShape::OneQuestionOfWrittenVariants,
          LargeTestFileShape::EmptyQuestionsCutShort,
          LargeTestFileShape::QuestionsOfTwoLetterVariants, LargeTestFileShape::RussianText}) {
        const std::string path = folder + "/" + std::string(largeTestFileName(shape)) + ".orvik";
        if (!writeLargeTestFile(shape, path)) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        std::cout << path << "\n";
    }
    return 0;
}
