/*
 * Translates between format names and formats, and guesses a file's format from its extension or,
 * where that is ambiguous, its content. Both guesses look the lower-cased extension up in
 * kExtensions, whose row either names the format or, for reading, points to a function that
 * examines the content. Every guess is built by certain or uncertain, so a FormatGuess carries
 * either a format or a reason with a hint.
 */
#include "exchangeFormat.h"

#include <array>
#include <utility>

namespace {

// Serves the lookup in both directions. Names must be lower case, because exchangeFormatByName
// lowers its input before comparing.
constexpr std::array<std::pair<std::string_view, ExchangeFormat>, 5> kNames = {{
    {"orvik", ExchangeFormat::Orvik},
    {"gift", ExchangeFormat::Gift},
    {"moodlexml", ExchangeFormat::MoodleXml},
    {"aiken", ExchangeFormat::Aiken},
    {"qti", ExchangeFormat::Qti},
}};

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Only the bytes A to Z change, so the bytes of multi-byte UTF-8 characters pass through
        // untouched, whatever the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string extensionOf(std::string_view path) {
    // Cutting off the directories first keeps their dots out of the search: "dir.v1/test" has no
    // extension.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that only starts with a dot, such as ".gift", has no extension, while "a.b.ZIP" gives
    // "zip".
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return lowerAscii(name.substr(dot + 1));
}

// The name of the first element, past the declaration, comments and a document type.
std::string_view rootElementName(std::string_view content) {
    std::size_t at = 0;
    while ((at = content.find('<', at)) != std::string_view::npos) {
        ++at;
        // The position is already past this '<', so continue moves on to the next one instead of
        // finding the same one again.
        if (at < content.size() && (content[at] == '?' || content[at] == '!')) {
            continue;
        }
        // The name stops at white space, '>', '/' or the end of the content, so "<quiz>" and
        // "<quiz/>" both give "quiz", and content cut off inside the tag is not read past its end.
        std::size_t end = at;
        while (end < content.size() && content[end] != '>' && content[end] != '/' &&
               content[end] != ' ' && content[end] != '\t' && content[end] != '\r' &&
               content[end] != '\n') {
            ++end;
        }
        std::string_view name = content.substr(at, end - at);
        // A namespace prefix is dropped: "qti:assessmentItem" is compared as "assessmentItem".
        const std::size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    return {};
}

// Tests each line after removing its leading spaces and tabs. The match is case-sensitive, so
// "answer: B" does not count.
bool hasAikenAnswerLine(std::string_view content) {
    std::size_t lineStart = 0;
    while (lineStart < content.size()) {
        std::size_t end = content.find('\n', lineStart);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view line = content.substr(lineStart, end - lineStart);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.starts_with("ANSWER:")) {
            return true;
        }
        lineStart = end + 1;
    }
    return false;
}

// Looks for an unescaped '{' with an unescaped '}' anywhere after it, on the same line or not. In
// "\{a}" the opening brace is escaped, so open stays false and the closing one does not count.
bool hasGiftAnswerBraces(std::string_view content) {
    bool escaped = false;
    bool open = false;
    for (const char c : content) {
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '{') {
            open = true;
        } else if (c == '}' && open) {
            return true;
        }
    }
    return false;
}

FormatGuess certain(ExchangeFormat format) {
    return {format, {}, {}};
}

FormatGuess uncertain(std::string reason, std::string commandLineHint) {
    return {std::nullopt, std::move(reason), std::move(commandLineHint)};
}

FormatGuess xmlByContent(std::string_view content) {
    const std::string_view root = rootElementName(content);
    if (root == "quiz") {
        return certain(ExchangeFormat::MoodleXml);
    }
    // QTI 2 items have the first name as their root element, QTI 3 items the second.
    if (root == "assessmentItem" || root == "qti-assessment-item") {
        return certain(ExchangeFormat::Qti);
    }
    return uncertain("по содержимому XML-файла не видно, Moodle XML это или вопрос QTI",
                     "укажите формат: --from moodlexml или --from qti");
}

FormatGuess textByContent(std::string_view content) {
    const bool aiken = hasAikenAnswerLine(content);
    const bool gift = hasGiftAnswerBraces(content);
    // Certain only when exactly one of the two marks is found; a text with both or with neither is
    // left to the user.
    if (aiken && !gift) {
        return certain(ExchangeFormat::Aiken);
    }
    if (gift && !aiken) {
        return certain(ExchangeFormat::Gift);
    }
    return uncertain("по содержимому текстового файла не видно, GIFT это или Aiken",
                     "укажите формат: --from gift или --from aiken");
}

// What a file's extension says of its format, read and written. A .xml file read may be Moodle
// XML or one QTI item, and a .txt file GIFT or Aiken: their content decides. A .txt file is
// written in the format asked for.
struct ExtensionMeaning {
    std::string_view extension;
    std::optional<ExchangeFormat> read;
    // Must be set in every row whose read is empty: guessInputFormat calls it then without a null
    // check.
    FormatGuess (*readByContent)(std::string_view content);
    std::optional<ExchangeFormat> written;
};

constexpr std::array<ExtensionMeaning, 5> kExtensions = {{
    {"orvik", ExchangeFormat::Orvik, nullptr, ExchangeFormat::Orvik},
    {"gift", ExchangeFormat::Gift, nullptr, ExchangeFormat::Gift},
    {"xml", std::nullopt, xmlByContent, ExchangeFormat::MoodleXml},
    {"txt", std::nullopt, textByContent, std::nullopt},
    {"zip", ExchangeFormat::Qti, nullptr, ExchangeFormat::Qti},
}};

const ExtensionMeaning* meaningOf(std::string_view extension) {
    for (const ExtensionMeaning& meaning : kExtensions) {
        if (meaning.extension == extension) {
            return &meaning;
        }
    }
    return nullptr;
}

} // namespace

std::optional<ExchangeFormat> exchangeFormatByName(std::string_view name) {
    const std::string lower = lowerAscii(name);
    for (const auto& [formatName, format] : kNames) {
        if (formatName == lower) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view exchangeFormatName(ExchangeFormat format) {
    for (const auto& [formatName, known] : kNames) {
        if (known == format) {
            return formatName;
        }
    }
    return {};
}

FormatGuess guessInputFormat(std::string_view path, std::string_view content) {
    const std::string extension = extensionOf(path);
    if (const ExtensionMeaning* meaning = meaningOf(extension)) {
        return meaning->read ? certain(*meaning->read) : meaning->readByContent(content);
    }
    return uncertain("формат нельзя определить по имени файла",
                     "укажите его: --from orvik, gift, moodlexml, aiken или qti");
}

FormatGuess guessOutputFormat(std::string_view path) {
    const std::string extension = extensionOf(path);
    if (const ExtensionMeaning* meaning = meaningOf(extension)) {
        if (meaning->written) {
            return certain(*meaning->written);
        }
        // This text names GIFT and Aiken, so it fits the txt row; another row with an empty
        // written would get the same words.
        return uncertain("текстовый файл может быть в формате GIFT или Aiken",
                         "укажите формат: --to gift или --to aiken");
    }
    return uncertain("формат нельзя определить по имени файла",
                     "укажите его: --to orvik, gift, moodlexml, aiken или qti");
}
