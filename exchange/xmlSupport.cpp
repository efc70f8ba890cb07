/*
 * Turns XML or HTML bytes into libxml2 trees and reads names, attributes and text out of them as
 * C++ strings. A reader begins with one of the parse functions and keeps the returned document
 * alive while it uses its nodes. The lookups accept a null node, so the result of a failed
 * childElement can go straight into the next call. The QTI lookups rest on the plain ones and only
 * translate between two spellings.
 */
#include "xmlSupport.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

namespace {

// Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD and XML_PARSE_HUGE, libxml2 loads no DTD, substitutes
// no entity into the tree and keeps its own limits on entity amplification and nesting depth.
constexpr int kXmlOptions =
    XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kHtmlOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

struct ParserContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

struct XmlStringFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

} // namespace

XmlDocument parseXml(std::string_view bytes, std::string& error) {
    // The context is made by hand because the well-formedness flag and the last error are read
    // from it after the parse.
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context) {
        error = "не хватило памяти для чтения XML";
        return nullptr;
    }
    XmlDocument document(xmlCtxtReadMemory(context.get(), bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, nullptr,
                                           kXmlOptions));
    if (!document || !context->wellFormed) {
        const xmlError* last = xmlCtxtGetLastError(context.get());
        error = "файл не является правильным XML";
        if (last != nullptr && last->line > 0) {
            error += " (ошибка в строке " + std::to_string(last->line) + ")";
        }
        return nullptr;
    }
    return document;
}

// Takes whatever tree the parser recovers, with no check for well-formedness. The explicit
// encoding outranks a charset named in the markup. As HTML_PARSE_NOIMPLIED is not set, libxml2 may
// put html and body elements around a fragment.
XmlDocument parseHtml(std::string_view utf8) {
    return XmlDocument(
        htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kHtmlOptions));
}

// The view points into the tree, so it must not outlive the document.
std::string_view elementName(const xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(node->name);
}

// name must not be empty: a null or non-element node also yields an empty name and would match.
bool isElement(const xmlNode* node, std::string_view name) {
    return elementName(node) == name;
}

std::optional<std::string> attribute(const xmlNode* node, const char* name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) {
        return std::nullopt;
    }
    // libxml2 returns an allocated copy, which the holder frees. Only attributes without a
    // namespace match; one present but empty gives an empty string, not nullopt.
    std::unique_ptr<xmlChar, XmlStringFree> value(
        xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)));
    if (!value) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(value.get()));
}

xmlNode* childElement(const xmlNode* node, std::string_view name) {
    if (node == nullptr) {
        return nullptr;
    }
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (isElement(child, name)) {
            return child;
        }
    }
    return nullptr;
}

std::string ownText(const xmlNode* node) {
    std::string text;
    if (node == nullptr) {
        return text;
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content != nullptr) {
            text += reinterpret_cast<const char*>(child->content);
        }
    }
    return text;
}

long lineOf(const xmlNode* node) {
    return node == nullptr ? 0 : xmlGetLineNo(node);
}

std::string qtiName(const xmlNode* node) {
    const std::string_view name = elementName(node);
    constexpr std::string_view kPrefix = "qti-";
    if (!name.starts_with(kPrefix)) {
        return std::string(name);
    }
    std::string camel;
    bool upper = false;
    // A hyphen is dropped and marks the next character: simple-choice gives simpleChoice. A digit
    // after a hyphen stays as it is.
    for (const char c : name.substr(kPrefix.size())) {
        if (c == '-') {
            upper = true;
        } else {
            camel += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            upper = false;
        }
    }
    return camel;
}

std::optional<std::string> qtiAttribute(const xmlNode* node, std::string_view name) {
    const std::string camel(name);
    if (auto value = attribute(node, camel.c_str())) {
        return value;
    }
    // maxChoices becomes max-choices. A name without capitals comes out unchanged, so the second
    // lookup merely repeats the first.
    std::string kebab;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') {
            kebab += '-';
            kebab += static_cast<char>(c - 'A' + 'a');
        } else {
            kebab += c;
        }
    }
    return attribute(node, kebab.c_str());
}
