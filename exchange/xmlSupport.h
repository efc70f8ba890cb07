#pragma once

#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// libxml2 as every reader uses it: no DTD or external entity is loaded, nothing is fetched from
// the network, and entity references other than the predefined ones are never expanded.

struct XmlDocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// The parsed document, or nothing with a Russian reason in error.
XmlDocument parseXml(std::string_view bytes, std::string& error);

// An HTML fragment (UTF-8) as a document; nothing only when the parser gives up entirely.
XmlDocument parseHtml(std::string_view utf8);

// The element's local name.
std::string_view elementName(const xmlNode* node);
bool isElement(const xmlNode* node, std::string_view name);
std::optional<std::string> attribute(const xmlNode* node, const char* name);
// The first child element of that name, or null.
xmlNode* childElement(const xmlNode* node, std::string_view name);
// The text of the node's own text and CDATA children, not of its child elements.
std::string ownText(const xmlNode* node);
long lineOf(const xmlNode* node);

// The element's local name, with QTI 3.0's "qti-choice-interaction" read as QTI 2.1's
// "choiceInteraction", so that one reader serves both.
std::string qtiName(const xmlNode* node);
// The attribute by its QTI 2.1 name ("responseIdentifier"), or by its QTI 3.0 name
// ("response-identifier").
std::optional<std::string> qtiAttribute(const xmlNode* node, std::string_view name);

// Walks the nodes inside container in document order: enter(node) for each, going into its
// children when it returns true; leave(node) for each node gone into, once its children are done.
// Iterative, so no nesting depth exhausts the stack.
template <typename Enter, typename Leave>
void walkTree(const xmlNode* container, Enter enter, Leave leave) {
    const xmlNode* node = container->children;
    while (node != nullptr) {
        if (enter(node) && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node->next == nullptr) {
            node = node->parent;
            if (node == nullptr || node == container) {
                return;
            }
            leave(node);
        }
        node = node->next;
    }
}

// Calls visit for every element inside container, in document order; when visit returns false,
// the element's contents are not visited.
template <typename Visit> void forEachElement(const xmlNode* container, Visit visit) {
    walkTree(
        container,
        [&visit](const xmlNode* node) { return node->type == XML_ELEMENT_NODE && visit(node); },
        [](const xmlNode*) {});
}
