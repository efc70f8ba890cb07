// QTI 2.1 and 3.0: an assessmentItem with one choiceInteraction is a question; a content package
// (ZIP) holds imsmanifest.xml, the items and usually an assessmentTest that orders them.

#include "htmlText.h"
#include "importedTest.h"
#include "readers.h"
#include "sourceText.h"
#include "xmlSupport.h"
#include "zipArchive.h"

#include <charconv>
#include <map>

namespace {

// The two ways an item can name its right choices, both as lists of choice identifiers. They are
// kept apart because readItem prefers the first.
struct ResponseDeclaration {
    std::vector<std::string> correct;
    std::vector<std::string> positivelyMapped;
};

// Reads the declarations of an item, keyed by the identifier that an interaction refers to in
// responseIdentifier. An item can declare responses that no choice interaction uses.
std::map<std::string, ResponseDeclaration> responseDeclarations(const xmlNode* item) {
    std::map<std::string, ResponseDeclaration> declarations;
    for (const xmlNode* child = item->children; child != nullptr; child = child->next) {
        if (qtiName(child) != "responseDeclaration") {
            continue;
        }
        ResponseDeclaration& declaration =
            declarations[qtiAttribute(child, "identifier").value_or("")];
        forEachElement(child, [&](const xmlNode* element) {
            const std::string name = qtiName(element);
            // The parent is checked because value elements also occur elsewhere in a declaration,
            // such as in defaultValue, where they say nothing about the right answer.
            if (name == "value" && qtiName(element->parent) == "correctResponse") {
                declaration.correct.emplace_back(trimmed(ownText(element)));
            } else if (name == "mapEntry") {
                const std::string value = qtiAttribute(element, "mappedValue").value_or("0");
                // Stays 0 when the value is not a number, so such an entry does not count as
                // right.
                double mapped = 0;
                std::from_chars(value.data(), value.data() + value.size(), mapped);
                // Mapped values of 1 for A, 0.5 for B and -1 for C list A and B. The size of the
                // score is not kept.
                if (mapped > 0) {
                    declaration.positivelyMapped.push_back(
                        qtiAttribute(element, "mapKey").value_or(""));
                }
            }
            return true;
        });
    }
    return declarations;
}

// Feedback, rubrics and template parts are not what the learner is asked, so their text stays out
// of both the question and its variants.
bool isLeftOut(const std::string& name) {
    return name.starts_with("feedback") || name == "modalFeedback" || name == "rubricBlock" ||
           name == "templateBlock" || name == "templateInline" || name == "printedVariable" ||
           name == "infoControl";
}

// The text of an item's body, with the prompt of its choice interaction in the interaction's
// place; notes which interactions the body holds.
class ItemBodyReader {
public:
    std::string text;
    bool mediaDropped = false;
    // Pointers into the parsed document, which must stay alive for as long as they are used.
    std::vector<const xmlNode*> choiceInteractions;
    std::string otherInteraction;

    // One walk does two jobs: it gathers the visible text and, through the filter, notes the
    // interactions it meets.
    void read(const xmlNode* body) {
        PlainTextLines lines;
        collectText(body, lines, mediaDropped,
                    [&](const xmlNode* element) { return enter(element, lines); });
        text = lines.joined();
    }

private:
    // The filter for collectText. It returns false for an interaction, having taken what is needed
    // from it, and for the parts that are left out.
    bool enter(const xmlNode* element, PlainTextLines& lines) {
        const std::string name = qtiName(element);
        if (name == "choiceInteraction") {
            // Recorded even when there are several, so that readItem can tell none, one and many
            // apart.
            choiceInteractions.push_back(element);
            for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
                if (qtiName(child) == "prompt") {
                    // collectText walks what is inside the prompt, not the prompt itself, so the
                    // line ends around it are made here. Without them the prompt would run into
                    // the text beside it.
                    lines.endLine();
                    // The same filter is used inside the prompt, so an interaction nested there is
                    // noticed too.
                    collectText(child, lines, mediaDropped,
                                [&](const xmlNode* inner) { return enter(inner, lines); });
                    lines.endLine();
                }
            }
            // Keeps the choices out of the question's text; readItem reads them separately as
            // variants.
            return false;
        }
        // Must follow the test for choiceInteraction, which has the same ending. One such element,
        // for example textEntryInteraction, is enough for readItem to refuse the item.
        if (name.ends_with("Interaction")) {
            otherInteraction = name;
            return false;
        }
        return !isLeftOut(name);
    }
};

std::string choiceText(const xmlNode* choice, bool& mediaDropped) {
    PlainTextLines lines;
    collectText(choice, lines, mediaDropped,
                [](const xmlNode* element) { return !isLeftOut(qtiName(element)); });
    return lines.joined();
}

// A linear search is enough for the few identifiers that an item lists as right.
bool contains(const std::vector<std::string>& values, const std::string& value) {
    for (const std::string& known : values) {
        if (known == value) {
            return true;
        }
    }
    return false;
}

constexpr const char* kNotAnItem =
    "файл не является вопросом QTI (в нём нет элемента assessmentItem)";

// One item; placePrefix names its file inside a package ("items/q1.xml, ").
void readItem(const xmlNode* item, const std::string& placePrefix, ImportedTest& test) {
    ImportedQuestion question;
    // Set first, because every message below needs it: inside a package it gives the item's path
    // followed by the line, for a single file the line alone.
    question.place = placePrefix + linePlace(static_cast<std::size_t>(lineOf(item)));
    const xmlNode* body = nullptr;
    for (const xmlNode* child = item->children; child != nullptr; child = child->next) {
        if (qtiName(child) == "itemBody") {
            body = child;
        }
    }
    if (body == nullptr) {
        test.skip(question.place, "вопрос не импортирован: у него нет тела (itemBody)");
        return;
    }
    ItemBodyReader reader;
    reader.read(body);
    // The model holds one set of variants per question, so exactly one choice interaction is
    // accepted and nothing else beside it.
    if (!reader.otherInteraction.empty() || reader.choiceInteractions.size() != 1) {
        // Another kind of interaction takes precedence in the message, even when choice
        // interactions are present.
        const std::string kind = !reader.otherInteraction.empty() ? reader.otherInteraction
                                 : reader.choiceInteractions.empty()
                                     ? std::string("без взаимодействия")
                                     : std::string("с несколькими choiceInteraction");
        test.skip(question.place, unsupportedKindText(kind));
        return;
    }
    const xmlNode* interaction = reader.choiceInteractions.front();
    question.text = std::move(reader.text);
    question.mediaDropped = reader.mediaDropped;

    // Has to stay in scope to the end of the function: rightIdentifiers points into this map.
    const auto declarations = responseDeclarations(item);
    const auto declaration =
        declarations.find(qtiAttribute(interaction, "responseIdentifier").value_or(""));
    const std::vector<std::string>* rightIdentifiers = nullptr;
    if (declaration != declarations.end()) {
        // correctResponse decides when it lists anything; the mapping is only consulted when it is
        // empty. With correct A and a mapping that gives A 2 and B 1, only A is right.
        rightIdentifiers = !declaration->second.correct.empty()
                               ? &declaration->second.correct
                               : &declaration->second.positivelyMapped;
    }
    // Refused rather than imported with every variant wrong, since the item itself does not tell
    // which are right.
    if (rightIdentifiers == nullptr || rightIdentifiers->empty()) {
        test.skip(question.place, "вопрос не импортирован: в нём не указаны правильные ответы "
                                  "(нет ни correctResponse, ни mapping с положительными "
                                  "оценками)");
        return;
    }

    std::size_t fixedCount = 0;
    for (const xmlNode* child = interaction->children; child != nullptr; child = child->next) {
        if (qtiName(child) != "simpleChoice") {
            continue;
        }
        question.variants.push_back(choiceText(child, question.mediaDropped));
        // Added in step with the variant above, so both vectors keep the same length and order.
        // The identifier serves only for this comparison and is not stored.
        question.right.push_back(
            contains(*rightIdentifiers, qtiAttribute(child, "identifier").value_or("")));
        fixedCount += qtiAttribute(child, "fixed").value_or("") == "true" ? 1 : 0;
    }
    const bool shuffle = qtiAttribute(interaction, "shuffle").value_or("") == "true";
    // Choices fixed in their places are not shuffled; the test shuffles all of a question's
    // variants or none.
    question.shuffle = shuffle && fixedCount == 0;
    // With 4 choices and shuffle on, 1 to 3 fixed ones give this warning. With none fixed the
    // question is shuffled, and with all 4 fixed the file's own order is kept, so there is nothing
    // to report.
    if (shuffle && fixedCount > 0 && fixedCount < question.variants.size()) {
        test.warn(question.place, "часть вариантов закреплена на своих местах, а тест "
                                  "перемешивает варианты только целиком; варианты этого "
                                  "вопроса показываются по порядку");
    }
    test.add(std::move(question));
}

// A path inside the package: href taken relative to the folder of base, "." and ".." resolved
// and %XX decoded; nothing when it leaves the package or is absolute.
std::optional<std::string> packagePath(const std::string& base, const std::string& href) {
    // A colon marks a web address or a drive letter, neither of which can lie inside the package.
    if (href.empty() || href.front() == '/' || href.find(':') != std::string::npos) {
        return std::nullopt;
    }
    // Decoding comes before the path is split, so an encoded ".." is resolved like a plain one.
    std::string decoded;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size()) {
            unsigned value = 0;
            const auto [end, error] =
                std::from_chars(href.data() + i + 1, href.data() + i + 3, value, 16);
            // Both characters must be hex digits: "%20" becomes a space, while "%4z" stops after
            // one digit and is kept as it stands. So is a "%" with fewer than two characters after
            // it.
            if (error == std::errc() && end == href.data() + i + 3) {
                decoded += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        // Names in the archive are looked up with "/" as the separator, so a backslash is turned
        // into one.
        decoded += href[i] == '\\' ? '/' : href[i];
    }
    std::vector<std::string> segments;
    const std::size_t slash = base.rfind('/');
    // From base "tests/t.xml" and href "../items/q%201.xml" comes "tests/../items/q 1.xml". The
    // loop below drops "tests" at the ".." and leaves "items/q 1.xml".
    const std::string joined =
        (slash == std::string::npos ? std::string() : base.substr(0, slash + 1)) + decoded;
    std::size_t start = 0;
    // end is at most the size, so start ends at one past it and the loop stops. A start equal to
    // the size is still valid for substr and gives an empty segment, which is ignored.
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) {
            end = joined.size();
        }
        const std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            // A ".." with no folder left to drop would climb out of the package.
            if (segments.empty()) {
                return std::nullopt;
            }
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string path;
    for (const std::string& segment : segments) {
        path += (path.empty() ? "" : "/") + segment;
    }
    // An href such as "." resolves to the root, which is not a file.
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

// Reads a content package in order: the manifest, then the test it names, then the items in the
// test's order. Without a test the manifest's own order is used. The bool results only tell
// whether progress let the reading go on; unreadable parts are reported as messages and do not end
// the import.
class PackageReader {
public:
    PackageReader(ZipReader& archive, ImportedTest& test, const ExchangeProgress& progress)
        : archive(archive), test(test), progress(progress) {}

    // False when progress stopped it.
    bool read();

private:
    bool readTest(const std::string& path);
    // The items at these hrefs, relative to base.
    bool readItems(const std::string& base, const std::vector<std::string>& hrefs);
    void readItemAt(const std::optional<std::string>& path, const std::string& href);

    // None of the three is owned; they must outlive the reader.
    ZipReader& archive;
    ImportedTest& test;
    const ExchangeProgress& progress;
};

bool PackageReader::readItems(const std::string& base, const std::vector<std::string>& hrefs) {
    // Made here because the number of items is known only once the test or the manifest has been
    // read.
    ProgressTicker ticker(progress, hrefs.size());
    for (std::size_t i = 0; i < hrefs.size(); ++i) {
        if (!ticker.at(i)) {
            return false;
        }
        // The raw href goes along for the message, as there is no resolved path to show when
        // resolving fails.
        readItemAt(packagePath(base, hrefs[i]), hrefs[i]);
    }
    return true;
}

// Every failure here costs one item: it is skipped with its reason, and the caller goes on to the
// next. The document lives until the end of the call, which is long enough because readItem copies
// what it keeps.
void PackageReader::readItemAt(const std::optional<std::string>& path, const std::string& href) {
    if (!path) {
        test.skip(href, "вопрос не импортирован: путь ведёт за пределы пакета");
        return;
    }
    std::string error;
    const std::optional<std::string> bytes = archive.read(*path, error);
    if (!bytes) {
        test.skip(*path, "вопрос не импортирован: " + error);
        return;
    }
    const XmlDocument document = parseXml(*bytes, error);
    const xmlNode* item = document ? xmlDocGetRootElement(document.get()) : nullptr;
    // Two causes share one message: without a document error holds the parser's reason, otherwise
    // the root is of another kind.
    if (!document || qtiName(item) != "assessmentItem") {
        test.skip(*path, std::string("вопрос не импортирован: ") + (document ? kNotAnItem : error));
        return;
    }
    readItem(item, *path + ", ", test);
}

bool PackageReader::readTest(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = archive.read(path, error);
    XmlDocument document;
    if (bytes) {
        document = parseXml(*bytes, error);
    }
    if (!document) {
        test.warn(path, "тест пакета не прочитан (" + error +
                            "); вопросы взяты в порядке "
                            "описания пакета");
        return true;
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    test.setTitle(std::string(trimmed(qtiAttribute(root, "title").value_or(""))), path);
    std::int32_t shuffled = 0;
    std::int32_t ordered = 0;
    std::vector<std::string> itemHrefs;
    // Walks at any depth, since sections can be nested, and collects the item references in
    // document order, which becomes the order of the questions.
    forEachElement(root, [&](const xmlNode* element) {
        const std::string name = qtiName(element);
        if (name == "assessmentSection") {
            const xmlNode* ordering = nullptr;
            for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
                if (qtiName(child) == "ordering") {
                    ordering = child;
                }
            }
            // Every section counts, nested ones included, and one not marked shuffle="true" counts
            // as ordered.
            ++(qtiAttribute(ordering, "shuffle").value_or("") == "true" ? shuffled : ordered);
        } else if (name == "assessmentItemRef") {
            itemHrefs.push_back(qtiAttribute(element, "href").value_or(""));
        }
        return true;
    });
    if (shuffled > 0 && ordered > 0) {
        test.warn(path, "одни разделы теста перемешивают вопросы, другие нет; случайный "
                        "порядок вопросов выключен");
    }
    if (shuffled > 0 || ordered > 0) {
        // Only a test whose sections all shuffle gets random questions: 2 shuffled and 0 ordered
        // give true, 2 and 1 give false. Without any section the option is left alone.
        test.setRandomUnits(ordered == 0);
    }
    // References are relative to the test's own file, not to the manifest, so its path is the
    // base.
    return readItems(path, itemHrefs);
}

bool PackageReader::read() {
    std::string error;
    const std::optional<std::string> manifestBytes = archive.read("imsmanifest.xml", error);
    XmlDocument manifest;
    if (manifestBytes) {
        manifest = parseXml(*manifestBytes, error);
    }
    if (!manifest) {
        // Returning true is not success: nothing has been added, so finish refuses the import and
        // this message gives the reason.
        test.skip("imsmanifest.xml", "описание пакета не прочитано: " + error);
        return true;
    }
    std::vector<std::string> itemHrefs;
    std::optional<std::string> testHref;
    forEachElement(xmlDocGetRootElement(manifest.get()), [&](const xmlNode* element) {
        if (elementName(element) != "resource") {
            return true;
        }
        const std::string type = attribute(element, "type").value_or("");
        const std::string href = attribute(element, "href").value_or("");
        // Compared by prefix because the type goes on with the QTI version. The first test wins,
        // and further ones are ignored.
        if (type.starts_with("imsqti_test") && !testHref) {
            testHref = href;
        } else if (type.starts_with("imsqti_item")) {
            itemHrefs.push_back(href);
        }
        // Nothing inside a resource is needed, so its children are not visited.
        return false;
    });
    if (testHref) {
        // With a usable path the items listed by the manifest are set aside, because the test's
        // references decide which questions come and in what order.
        if (const auto path = packagePath("imsmanifest.xml", *testHref)) {
            return readTest(*path);
        }
        test.warn(*testHref, "тест пакета не прочитан: путь ведёт за пределы пакета");
    }
    return readItems("imsmanifest.xml", itemHrefs);
}

} // namespace

// Takes either a package or a single item and tells them apart by content, not by a file name.
// Only a package reports progress and can be stopped, as a lone item is a single step.
ImportResult readQti(std::string_view bytes, const ExchangeProgress& progress) {
    ImportedTest test;
    // ZIP files start with these two letters, and XML text cannot.
    if (bytes.starts_with("PK")) {
        std::string error;
        const std::unique_ptr<ZipReader> archive = ZipReader::open(bytes, error);
        if (!archive) {
            return refusedImport("Пакет QTI не прочитан: " + error + ".");
        }
        // A stop is passed on as a cancelled import, and the items read so far are dropped with
        // it.
        if (!PackageReader(*archive, test, progress).read()) {
            return test.stopped();
        }
        return test.finish();
    }
    std::string error;
    const XmlDocument document = parseXml(bytes, error);
    if (!document) {
        return refusedImport("Файл не прочитан: " + error + ".");
    }
    const xmlNode* item = xmlDocGetRootElement(document.get());
    if (qtiName(item) != "assessmentItem") {
        return refusedImport(std::string("Файл не прочитан: ") + kNotAnItem + ".");
    }
    readItem(item, {}, test);
    // When readItem skipped the only item, finish turns that into a failure and keeps the message
    // that explains it.
    return test.finish();
}
