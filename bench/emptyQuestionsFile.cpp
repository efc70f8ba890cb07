// Writes the largest test file the reader takes that holds only empty questions (5.6 million of
// them, 3 bytes each), to measure the programs and orvik-convert on:
//   empty_questions_file OUTPUT

#include "testFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

void appendItem(std::string& bytes, std::string_view text) {
    bytes += static_cast<char>(text.size());
    WriteCodedString(bytes, text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: empty_questions_file OUTPUT\n");
        return 2;
    }
    std::string bytes;
    bytes.reserve(kMaxTestFileSize);
    appendItem(bytes, kTestFileSignature);
    for (const std::string_view item : {"", "", "1", "1"}) {
        appendItem(bytes, item); // Number, Title, RandomUnits, RandomVariants
    }
    constexpr std::size_t kEmptyQuestion = 3; // the tag "0" and an empty text
    while (bytes.size() + kEmptyQuestion <= kMaxTestFileSize) {
        appendItem(bytes, "0");
        appendItem(bytes, "");
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "empty_questions_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
