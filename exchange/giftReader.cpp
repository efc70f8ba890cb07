// GIFT: questions separated by blank lines; "//" lines are comments. A question is
// [::name::][[format]]text{answers}[more text], its answers "=right", "~wrong", "~%50%partial",
// each with an optional "#feedback"; "{T}"/"{F}" is true/false. "\" escapes ~ = # { } : and \.

#include "htmlText.h"
#include "importedTest.h"
#include "readers.h"
#include "sourceText.h"

#include <charconv>

namespace {

bool isSpecial(char c) {
    return c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\';
}

// The position of the first unescaped character c at or after from, or npos.
std::size_t findUnescaped(std::string_view text, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        // The character after a backslash is skipped whatever it is: in "a\{b{" the search for '{'
        // returns 4, not 2.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash goes away only before a special character or an 'n', which becomes a line
        // break. Before anything else, or at the very end, it is kept as text.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (isSpecial(next)) {
                out += next;
                ++i;
                continue;
            }
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

enum class TextFormat { Literal, Html };

// Takes a leading [html], [moodle], [plain] or [markdown] off text.
std::optional<TextFormat> takeFormat(std::string_view& text) {
    // text is trimmed even when no tag follows. An empty result lets the caller fall back on a
    // format of its own choice.
    text = trimmed(text);
    struct Prefix {
        std::string_view tag;
        TextFormat format;
    };
    static constexpr Prefix kPrefixes[] = {{"[html]", TextFormat::Html},
                                           {"[moodle]", TextFormat::Literal},
                                           {"[plain]", TextFormat::Literal},
                                           {"[markdown]", TextFormat::Literal}};
    for (const Prefix& prefix : kPrefixes) {
        if (text.starts_with(prefix.tag)) {
            text.remove_prefix(prefix.tag.size());
            return prefix.format;
        }
    }
    return std::nullopt;
}

std::string converted(std::string_view raw, TextFormat format, bool& mediaDropped) {
    // Escapes are resolved before the HTML is read, so that markup written as href\="..." reaches
    // the converter as href="...".
    const std::string text = unescaped(trimmed(raw));
    if (format == TextFormat::Html) {
        return htmlToPlainText(text, mediaDropped);
    }
    return withCrLf(trimmed(text));
}

// Only text is raised to upper case, so upper must already be in capitals; 32 is the distance
// between the ASCII cases.
bool equalsIgnoringCase(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != upper[i]) {
            return false;
        }
    }
    return true;
}

// text is a view into the answer list, still escaped and with any format tag in place. weight
// stays empty when no valid percentage was given.
struct RawAnswer {
    bool markedRight = false;
    std::optional<double> weight;
    std::string_view text;
};

// The answers of a multiple-choice question; feedback after "#" and general feedback after
// "####" are dropped.
std::vector<RawAnswer> splitAnswers(std::string_view answers) {
    std::vector<RawAnswer> result;
    bool inFeedback = false;
    std::size_t textStart = 0;
    const auto closeText = [&](std::size_t end) {
        // Does nothing before the first answer or inside feedback, so a later '#' or the end of
        // the list cannot stretch a text that is already closed.
        if (!result.empty() && !inFeedback) {
            result.back().text = answers.substr(textStart, end - textStart);
        }
    };
    // For "=Paris#yes ~%50%Lyon", '=' opens a right answer, '#' closes its text as "Paris", '~'
    // ends the feedback and opens an answer of weight 50, and the call after the loop closes
    // "Lyon".
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const char c = answers[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '#') {
            closeText(i);
            if (answers.substr(i).starts_with("####")) {
                return result;
            }
            inFeedback = true;
            continue;
        }
        if (c != '~' && c != '=') {
            continue;
        }
        closeText(i);
        inFeedback = false;
        RawAnswer answer;
        answer.markedRight = c == '=';
        std::size_t at = i + 1;
        while (at < answers.size() && (answers[at] == ' ' || answers[at] == '\t')) {
            ++at;
        }
        if (at < answers.size() && answers[at] == '%') {
            const std::size_t close = answers.find('%', at + 1);
            if (close != std::string_view::npos) {
                const std::string_view number = answers.substr(at + 1, close - at - 1);
                double weight = 0;
                const auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), weight);
                // The whole of what stands between the percent signs must be a number. In "~%5x%
                // a" it is not, so at stays on the '%' and the text remains "%5x% a".
                if (error == std::errc() && end == number.data() + number.size()) {
                    answer.weight = weight;
                    at = close + 1;
                }
            }
        }
        result.push_back(answer);
        textStart = at;
        // The loop's own increment then lands on at, the first character of the answer's text, so
        // the marker and percentage are not scanned again.
        i = at - 1;
    }
    closeText(answers.size());
    return result;
}

class GiftReader {
public:
    explicit GiftReader(ImportedTest& test) : test(test) {}

    void readQuestion(std::string_view block, std::size_t firstLine);

private:
    ImportedTest& test;
};

// Strips the block from the front (name, then format tag), splits it at the braces, and decides
// the kind of question by what stands between them. A block ends up added to test or skipped with
// a message, except a $CATEGORY: block, which is passed over in silence.
void GiftReader::readQuestion(std::string_view block, std::size_t firstLine) {
    const std::string place = linePlace(firstLine);
    block = trimmed(block);
    if (block.starts_with("$CATEGORY:")) {
        return;
    }
    if (block.starts_with("::")) {
        // The search starts at 2, past the opening colons. "::Q1::2+2{...}" leaves "2+2{...}";
        // without a closing pair the colons stay in the text.
        const std::size_t close = block.find("::", 2);
        if (close != std::string_view::npos) {
            block.remove_prefix(close + 2);
        }
    }
    // takeFormat shortens block, so the positions of the braces have to be looked up after it.
    const TextFormat questionFormat = takeFormat(block).value_or(TextFormat::Literal);
    const std::size_t open = findUnescaped(block, '{');
    if (open == std::string_view::npos) {
        test.skip(place, unsupportedKindText("описание"));
        return;
    }
    const std::size_t close = findUnescaped(block, '}', open + 1);
    if (close == std::string_view::npos) {
        test.skip(place, "вопрос не импортирован: у списка ответов нет закрывающей скобки «}»");
        return;
    }
    ImportedQuestion question;
    question.place = place;
    const std::string_view before = block.substr(0, open);
    const std::string_view after = block.substr(close + 1);
    std::string text(before);
    if (!isBlank(after)) {
        // A question with its answers inside the sentence: a blank takes the braces' place and
        // the text around it stays as written.
        text += "_____";
        text += after;
    }
    question.text = converted(text, questionFormat, question.mediaDropped);

    const std::string_view answers = trimmed(block.substr(open + 1, close - open - 1));
    // Without a '#' the search gives npos, which min turns into the full length; "T#yes" is cut to
    // "T".
    const std::string_view beforeFeedback =
        trimmed(answers.substr(0, std::min(findUnescaped(answers, '#'), answers.size())));
    if (answers.empty()) {
        test.skip(place, unsupportedKindText("эссе"));
        return;
    }
    if (answers.front() == '#') {
        test.skip(place, unsupportedKindText("числовой ответ"));
        return;
    }
    // Has to precede the search for '~': "{T}" has none and would be reported as a short answer.
    if (equalsIgnoringCase(beforeFeedback, "T") || equalsIgnoringCase(beforeFeedback, "TRUE") ||
        equalsIgnoringCase(beforeFeedback, "F") || equalsIgnoringCase(beforeFeedback, "FALSE")) {
        test.addTrueFalse(std::move(question),
                          beforeFeedback.front() == 'T' || beforeFeedback.front() == 't');
        return;
    }
    // With no wrong or weighted answer there is nothing to choose from, and "->" tells matching
    // pairs from short answers.
    if (findUnescaped(answers, '~') == std::string_view::npos) {
        const bool matching = answers.find("->") != std::string_view::npos;
        test.skip(place, unsupportedKindText(matching ? "на соответствие" : "короткий ответ"));
        return;
    }
    bool single = false;
    std::vector<WeightedVariant> variants;
    for (const RawAnswer& answer : splitAnswers(answers)) {
        std::string_view answerText = answer.text;
        // An answer's own format tag wins over the question's.
        const TextFormat format = takeFormat(answerText).value_or(questionFormat);
        WeightedVariant variant;
        variant.text = converted(answerText, format, question.mediaDropped);
        // '=' counts as 100 even with a percentage after it, and '~' without one as 0: "=a ~%50%b
        // ~c" gives 100, 50 and 0.
        variant.weight = answer.markedRight ? 100.0 : answer.weight.value_or(0.0);
        single = single || answer.markedRight;
        variants.push_back(std::move(variant));
    }
    // One '=' makes the whole question single-answer; "~%50%a ~%50%b ~%-100%c" has none and is
    // multiple-answer. The question is moved only here, because converting the answers still uses
    // its mediaDropped.
    if (single) {
        test.addSingleAnswer(std::move(question), std::move(variants));
    } else {
        test.addMultipleAnswer(std::move(question), std::move(variants));
    }
}

bool isComment(std::string_view line) {
    return trimmed(line).starts_with("//");
}

} // namespace

ImportResult readGift(std::string_view bytes, const ExchangeProgress& progress) {
    ImportedTest test;
    const std::string text = decodeTextFile(bytes, test.messages());
    GiftReader reader(test);
    std::string block;
    std::size_t firstLine = 0;
    // Hands over the collected lines and starts anew. Several blank lines in a row do no harm,
    // since an empty block is ignored.
    const auto flush = [&] {
        if (!isBlank(block)) {
            reader.readQuestion(block, firstLine);
        }
        block.clear();
        firstLine = 0;
    };
    ProgressTicker ticker(progress, text.size());
    for (const SourceLine& line : splitLines(text)) {
        // The subtraction gives the line's byte offset, which requires line.text to be a view into
        // text and not a copy.
        if (!ticker.at(static_cast<std::size_t>(line.text.data() - text.data()))) {
            return test.stopped();
        }
        // Tested before blank lines, so a comment inside a question is left out without ending the
        // question.
        if (isComment(line.text)) {
            continue;
        }
        if (isBlank(line.text)) {
            flush();
            continue;
        }
        // Zero means that the block has no lines yet; the first line sets the place reported for
        // the question.
        if (firstLine == 0) {
            firstLine = line.number;
        } else {
            block += '\n';
        }
        block += line.text;
    }
    // The last question may end with the file and not with a blank line.
    flush();
    return test.finish();
}
