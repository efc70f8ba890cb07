#pragma once

#include "exportOutput.h"

#include <libxml/xmlwriter.h>
#include <string_view>

// An XML document written with libxml2's writer, which escapes every text and attribute value
// ("<" as "&lt;", CR as "&#13;"), into an output as it is made (libxml2 hands it on in pieces of
// a few kilobytes).
class XmlOutput {
public:
    explicit XmlOutput(ExportOutput& output);
    ~XmlOutput();
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    void start(const char* element);
    void attribute(const char* name, std::string_view value);
    void text(std::string_view text);
    void end();
    // An element holding only text.
    void element(const char* name, std::string_view text);

    // False since the writer or the output failed.
    bool failed() const { return broken; }
    // Ends the document (UTF-8 with its declaration) and hands on the rest; false if the writer
    // or the output failed.
    bool finish();

private:
    xmlTextWriterPtr writer = nullptr;
    bool broken = false;
};
