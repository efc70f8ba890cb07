#pragma once

#include <functional>
#include <libxml/tree.h>
#include <string>
#include <string_view>

// The visible text of HTML (or of the XHTML inside a QTI item) as the model holds text: tags
// dropped, entities decoded, white space collapsed, each block element and <br> ending a line,
// empty lines dropped, lines joined by CR LF. Images, media and formulas are dropped.

class PlainTextLines {
public:
    void addText(std::string_view utf8);
    void addSpace();
    void endLine();
    // The non-empty lines joined by CR LF.
    std::string joined();

private:
    std::string result;
    std::string current;
    bool pendingSpace = false;
};

// Called for each element before its contents; false leaves the element and its contents out.
using ElementFilter = std::function<bool(const xmlNode* element)>;

// Adds the text of everything inside container; mediaDropped is set when an image, a media
// object or a formula was left out.
void collectText(const xmlNode* container, PlainTextLines& lines, bool& mediaDropped,
                 const ElementFilter& filter = {});

std::string htmlToPlainText(std::string_view html, bool& mediaDropped);
