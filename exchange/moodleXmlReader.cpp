// Moodle XML: <quiz> holds <question type="...">; multichoice and truefalse are imported.

#include "htmlText.h"
#include "importedTest.h"
#include "readers.h"
#include "sourceText.h"
#include "xmlSupport.h"

#include <charconv>

namespace {

// The text of a <questiontext> or <answer>: its <text>, converted as its format says.
std::string textOf(const xmlNode* holder, bool& mediaDropped) {
    const std::string raw = ownText(childElement(holder, "text"));
    // Only the format "html" goes through the HTML parser. In any other format, or with none
    // given, a "<" is an ordinary character and line breaks are kept instead of collapsed.
    if (attribute(holder, "format").value_or("") == "html") {
        return htmlToPlainText(raw, mediaDropped);
    }
    return withCrLf(trimmed(raw));
}

double fractionOf(const xmlNode* answer) {
    const std::string text = attribute(answer, "fraction").value_or("0");
    // from_chars expects a point as the decimal separator whatever the locale, and leaves fraction
    // untouched when it finds no number. A missing or unreadable fraction therefore counts as 0, a
    // wrong answer.
    double fraction = 0;
    std::from_chars(text.data(), text.data() + text.size(), fraction);
    return fraction;
}

// Three outcomes: yes, no, and nothing when the element is absent or holds another word. The
// caller decides what nothing means.
std::optional<bool> flag(const xmlNode* question, std::string_view name) {
    const xmlNode* element = childElement(question, name);
    if (element == nullptr) {
        return std::nullopt;
    }
    // value is a view, so the string it looks into needs a name of its own to outlive it.
    const std::string text = ownText(element);
    const std::string_view value = trimmed(text);
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    return std::nullopt;
}

std::string kindName(const std::string& type) {
    static const std::pair<std::string_view, std::string_view> kKinds[] = {
        {"essay", "эссе"},
        {"shortanswer", "короткий ответ"},
        {"numerical", "числовой ответ"},
        {"calculated", "вычисляемый"},
        {"calculatedsimple", "вычисляемый"},
        {"calculatedmulti", "вычисляемый"},
        {"match", "на соответствие"},
        {"randomsamatch", "на соответствие"},
        {"ddmatch", "на соответствие"},
        {"multianswer", "с пропусками"},
        {"cloze", "с пропусками"},
        {"gapselect", "с пропусками"},
        {"ddwtos", "с пропусками"},
        {"description", "описание"},
    };
    // A type that is not in the table is shown under its own name from the file, so the message
    // stays useful for question types added by plugins.
    for (const auto& [known, name] : kKinds) {
        if (known == type) {
            return std::string(name);
        }
    }
    return type.empty() ? std::string("без типа") : type;
}

void readQuestion(const xmlNode* element, ImportedTest& test) {
    const std::string type = attribute(element, "type").value_or("");
    // A category entry only names a folder for the questions after it, so it is passed over
    // without a message.
    if (type == "category") {
        return;
    }
    ImportedQuestion question;
    question.place = linePlace(static_cast<std::size_t>(lineOf(element)));
    // Checked before any text is converted: for other kinds only the place and the type are
    // needed.
    if (type != "multichoice" && type != "truefalse") {
        test.skip(question.place, unsupportedKindText(kindName(type)));
        return;
    }
    question.text = textOf(childElement(element, "questiontext"), question.mediaDropped);
    // The old format's picture of a question: a file name, or the picture itself.
    for (const char* const picture : {"image", "image_base64"}) {
        // The earlier value is kept in the condition, since the question's text may already have
        // lost media.
        question.mediaDropped =
            question.mediaDropped || !isBlank(ownText(childElement(element, picture)));
    }
    std::vector<WeightedVariant> variants;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (isElement(child, "answer")) {
            // The answer's text is converted with the question's own mediaDropped, so a picture in
            // one answer marks the whole question.
            variants.push_back({textOf(child, question.mediaDropped), fractionOf(child)});
        }
    }
    if (type == "truefalse") {
        bool trueIsRight = true;
        for (const WeightedVariant& variant : variants) {
            if (variant.weight > 0) {
                // The answers may come in either order, so the right one is recognised by its
                // text: "true" with 0 and "false" with 100 give false.
                trueIsRight = variant.text == "true";
            }
        }
        test.addTrueFalse(std::move(question), trueIsRight);
        return;
    }
    // Nothing here means that the question has no vote on the test's random order.
    question.shuffle = flag(element, "shuffleanswers");
    // Without a readable "single" the question is taken as single-answer, where only a variant at
    // 100 % is right.
    if (flag(element, "single").value_or(true)) {
        test.addSingleAnswer(std::move(question), std::move(variants));
    } else {
        test.addMultipleAnswer(std::move(question), std::move(variants));
    }
}

} // namespace

// Parses the whole document first, then hands its questions one by one to the ImportedTest. A file
// that cannot be parsed or has another root is refused at once; after that a faulty question costs
// only itself, and finish decides whether enough is left.
ImportResult readMoodleXml(std::string_view bytes, const ExchangeProgress& progress) {
    ImportedTest test;
    std::string error;
    const XmlDocument document = parseXml(bytes, error);
    if (!document) {
        return refusedImport("Файл не прочитан: " + error + ".");
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!isElement(root, "quiz")) {
        return refusedImport("Файл не является файлом Moodle XML: в нём нет элемента <quiz>.");
    }
    // The ticker needs the total before the first question, hence a separate pass. Both passes
    // count categories and unsupported kinds as well, so that the progress adds up.
    std::size_t questions = 0;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        questions += isElement(child, "question") ? 1 : 0;
    }
    ProgressTicker ticker(progress, questions);
    std::size_t done = 0;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (!isElement(child, "question")) {
            continue;
        }
        // Asked before the question is read; a stop discards the questions already added, because
        // stopped returns no test.
        if (!ticker.at(done++)) {
            return test.stopped();
        }
        readQuestion(child, test);
    }
    return test.finish();
}
