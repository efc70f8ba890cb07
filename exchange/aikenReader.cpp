// Aiken: a question's text, then its variants "A. text" or "A) text", then "ANSWER: A"; blank
// lines between questions. One right answer a question.

#include "importedTest.h"
#include "readers.h"
#include "sourceText.h"

namespace {

// The letter of a variant line ("B. text", "B) text", also without the space: "B.text"), with its
// text; nothing otherwise.
std::optional<std::pair<char, std::string_view>> variantLine(std::string_view line) {
    if (!isAikenVariantLine(line)) {
        return std::nullopt;
    }
    // The letter and the mark after it take two characters, the rest is the text: "B) Лена" and
    // "B)Лена" both give B and "Лена".
    return std::pair{line[0], trimmed(line.substr(2))};
}

constexpr std::string_view kAnswerPrefix = "ANSWER:";

// Collects one question at a time: text lines, then variants, until an answer line closes it. A
// complete question goes to the test; one that breaks this order is skipped with a message naming
// its first line. finish must follow the last line, or a question still open would be lost without
// a message.
class AikenReader {
public:
    explicit AikenReader(ImportedTest& test) : test(test) {}

    void readLine(const SourceLine& line);
    void finish();

private:
    void startIfIdle(std::size_t number);
    void answer(std::string_view letters, std::size_t number);
    void abandon(const std::string& why);

    ImportedTest& test;
    bool inQuestion = false;
    std::size_t firstLine = 0;
    std::string text;
    // Parallel to variants: letters[i] is the letter that stood before variants[i].
    std::vector<char> letters;
    std::vector<std::string> variants;
};

void AikenReader::startIfIdle(std::size_t number) {
    // The old content is cleared here, at the start of the next question, so closing one only
    // takes dropping inQuestion.
    if (!inQuestion) {
        inQuestion = true;
        firstLine = number;
        text.clear();
        letters.clear();
        variants.clear();
    }
}

void AikenReader::abandon(const std::string& why) {
    test.skip(linePlace(firstLine), "вопрос не импортирован: " + why);
    inQuestion = false;
}

void AikenReader::readLine(const SourceLine& line) {
    const std::string_view content = trimmed(line.text);
    // A blank line does not end a question; inside one it is simply passed over.
    if (content.empty()) {
        return;
    }
    if (content.starts_with(kAnswerPrefix)) {
        if (!inQuestion) {
            test.skip(linePlace(line.number), "строка «ANSWER:» без вопроса перед ней пропущена");
            return;
        }
        answer(trimmed(content.substr(kAnswerPrefix.size())), line.number);
        return;
    }
    // Without an open question a line such as "A. text" is not a variant but falls through and
    // begins a question's text.
    if (const auto variant = variantLine(content); variant && inQuestion) {
        letters.push_back(variant->first);
        variants.emplace_back(variant->second);
        return;
    }
    // Text after variants means that the answer line never came. The open question is given up,
    // and this same line starts the next one.
    if (inQuestion && !variants.empty()) {
        abandon("после вариантов ответа нет строки «ANSWER:»");
    }
    startIfIdle(line.number);
    if (!text.empty()) {
        text += "\r\n";
    }
    text += content;
}

void AikenReader::answer(std::string_view given, std::size_t number) {
    if (given.size() != 1) {
        abandon("в строке " + std::to_string(number) +
                " должна быть одна буква правильного ответа");
        return;
    }
    if (variants.size() < 2) {
        abandon("у вопроса меньше двух вариантов ответа");
        return;
    }
    ImportedQuestion question;
    question.place = linePlace(firstLine);
    question.text = text;
    bool found = false;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const bool right = letters[i] == given.front();
        found = found || right;
        question.variants.push_back(variants[i]);
        question.right.push_back(right);
    }
    // The answer may name a letter that no variant has, such as D after variants A to C.
    if (!found) {
        abandon("буквы «" + std::string(given) + "» из строки «ANSWER:» нет среди вариантов");
        return;
    }
    inQuestion = false;
    test.add(std::move(question));
}

void AikenReader::finish() {
    if (inQuestion) {
        abandon("файл кончается, а строки «ANSWER:» нет");
    }
}

} // namespace

ImportResult readAiken(std::string_view bytes, const ExchangeProgress& progress) {
    ImportedTest test;
    const std::string text = decodeTextFile(bytes, test.messages());
    AikenReader reader(test);
    ProgressTicker ticker(progress, text.size());
    for (const SourceLine& line : splitLines(text)) {
        // The line's text is a view into the decoded text, so the distance between the two
        // pointers is the progress in bytes.
        if (!ticker.at(static_cast<std::size_t>(line.text.data() - text.data()))) {
            return test.stopped();
        }
        reader.readLine(line);
    }
    reader.finish();
    return test.finish();
}
