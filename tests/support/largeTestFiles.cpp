#include "largeTestFiles.h"

#include "testFile.h"

#include <string_view>

namespace {

void appendItem(std::string& file, std::string_view text) {
    file += static_cast<char>(text.size());
    WriteCodedString(file, text);
}

// Copies of one question's items after the header, as many as fit.
LargeTestFile filledWith(std::string_view question) {
    LargeTestFile file;
    appendItem(file.bytes, kTestFileSignature);
    appendItem(file.bytes, "");  // Number
    appendItem(file.bytes, "");  // Title
    appendItem(file.bytes, "2"); // RandomUnits off
    appendItem(file.bytes, "0"); // RandomVariants off
    file.questions = (kMaxTestFileSize - file.bytes.size()) / question.size();
    file.bytes.reserve(file.bytes.size() + file.questions * question.size());
    for (std::size_t i = 0; i < file.questions; ++i) {
        file.bytes += question;
    }
    return file;
}

} // namespace

LargeTestFile emptyQuestionsFile() {
    std::string question;
    appendItem(question, "0");
    appendItem(question, "");
    return filledWith(question);
}

LargeTestFile twoLetterVariantsFile() {
    std::string question;
    appendItem(question, "0");
    appendItem(question, "");
    // Tag, text, Checked ("2" ticked), Right ("4" right).
    for (const std::string_view flags : {"24", "35"}) {
        appendItem(question, "1");
        appendItem(question, "a");
        appendItem(question, flags.substr(0, 1));
        appendItem(question, flags.substr(1, 1));
    }
    return filledWith(question);
}
