/*
 * Turns a parsed HTML or QTI tree into plain lines. collectText walks the tree and passes
 * character data to PlainTextLines, while enterElement and leaveElement translate elements into
 * line ends and spaces. PlainTextLines holds a space back until visible text follows it, so spaces
 * and line ends can be requested repeatedly without producing doubled spaces or empty lines.
 * htmlToPlainText puts the HTML parser in front of this walk.
 */
#include "htmlText.h"

#include "xmlSupport.h"

#include <array>

namespace {

// Matched exactly, case included, against what qtiName returns; prompt and simpleChoice are QTI
// elements, not HTML.
constexpr std::array<std::string_view, 34> kBlockElements = {
    "address", "article",      "aside",      "blockquote", "caption", "dd",    "div", "dl",
    "dt",      "fieldset",     "figcaption", "figure",     "footer",  "form",  "h1",  "h2",
    "h3",      "h4",           "h5",         "h6",         "header",  "hr",    "li",  "main",
    "nav",     "ol",           "p",          "pre",        "section", "table", "tr",  "ul",
    "prompt",  "simpleChoice",
};
constexpr std::array<std::string_view, 14> kMediaElements = {
    "img", "image", "video",   "audio",  "object", "embed", "iframe",
    "svg", "math",  "picture", "canvas", "applet", "map",   "source",
};
constexpr std::array<std::string_view, 6> kHiddenElements = {
    "script", "style", "head", "title", "noscript", "template",
};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (const std::string_view known : names) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

bool isCell(std::string_view name) {
    return name == "td" || name == "th";
}

// Handles an element before its contents; true when its contents are to be walked.
bool enterElement(const xmlNode* node, PlainTextLines& lines, bool& mediaDropped,
                  const ElementFilter& filter) {
    const std::string name = qtiName(node);
    // The filter is asked before the media check, so an image that it rejects does not set
    // mediaDropped.
    if (filter && !filter(node)) {
        return false;
    }
    if (isOneOf(name, kMediaElements)) {
        mediaDropped = true;
        return false;
    }
    if (isOneOf(name, kHiddenElements)) {
        return false;
    }
    if (name == "br") {
        lines.endLine();
        return false;
    }
    if (isOneOf(name, kBlockElements)) {
        lines.endLine();
    } else if (isCell(name)) {
        // The cells of a row share a line and are set apart by a space: cells "1" and "2" give "1
        // 2".
        lines.addSpace();
    }
    if (node->children == nullptr) {
        if (isOneOf(name, kBlockElements)) {
            lines.endLine();
        }
        return false;
    }
    return true;
}

void leaveElement(const xmlNode* node, PlainTextLines& lines) {
    const std::string name = qtiName(node);
    if (isOneOf(name, kBlockElements)) {
        lines.endLine();
    } else if (isCell(name)) {
        lines.addSpace();
    }
}

} // namespace

void PlainTextLines::addText(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // In UTF-8 a non-breaking space is the byte pair C2 A0. Both bytes have to be consumed, or
        // a lone A0 would stay behind as invalid UTF-8.
        const bool nonBreakingSpace = c == '\xC2' && i + 1 < utf8.size() && utf8[i + 1] == '\xA0';
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || nonBreakingSpace) {
            addSpace();
            if (nonBreakingSpace) {
                ++i;
            }
            continue;
        }
        // The space is written only now that a visible character follows, so a line cannot end in
        // one. The flag outlives the call: "a " and " b" from two text nodes give "a b".
        if (pendingSpace) {
            current += ' ';
            pendingSpace = false;
        }
        current += c;
    }
}

void PlainTextLines::addSpace() {
    // Nothing is held back on an empty line, which keeps lines from starting with a space.
    pendingSpace = !current.empty();
}

void PlainTextLines::endLine() {
    pendingSpace = false;
    if (current.empty()) {
        return;
    }
    if (!result.empty()) {
        result += "\r\n";
    }
    result += current;
    current.clear();
}

std::string PlainTextLines::joined() {
    // The last line may not have been ended yet. A second call without new text returns the same
    // string.
    endLine();
    return result;
}

void collectText(const xmlNode* container, PlainTextLines& lines, bool& mediaDropped,
                 const ElementFilter& filter) {
    walkTree(
        container,
        [&](const xmlNode* node) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                if (node->content != nullptr) {
                    lines.addText(reinterpret_cast<const char*>(node->content));
                }
                return false;
            }
            return node->type == XML_ELEMENT_NODE &&
                   enterElement(node, lines, mediaDropped, filter);
        },
        [&lines](const xmlNode* node) { leaveElement(node, lines); });
}

std::string htmlToPlainText(std::string_view html, bool& mediaDropped) {
    PlainTextLines lines;
    // With neither a tag nor an entity there is nothing to parse; white space is still collapsed.
    if (html.find_first_of("<&") == std::string_view::npos) {
        lines.addText(html);
        return lines.joined();
    }
    const XmlDocument document = parseHtml(html);
    // Input the parser gives no document for is kept as literal text, tags included, rather than
    // lost.
    if (!document) {
        lines.addText(html);
        return lines.joined();
    }
    // libxml2 lays out xmlDoc with the same leading fields as xmlNode, so the document itself can
    // serve as the container.
    collectText(reinterpret_cast<const xmlNode*>(document.get()), lines, mediaDropped);
    return lines.joined();
}
