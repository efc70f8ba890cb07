#pragma once

#include <libxml/xmlwriter.h>
#include <optional>
#include <string>
#include <string_view>

// An XML document written into memory with libxml2's writer, which escapes every text and
// attribute value ("<" as "&lt;", CR as "&#13;").
class XmlOutput {
public:
    XmlOutput();
    ~XmlOutput();
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    void start(const char* element);
    void attribute(const char* name, std::string_view value);
    void text(std::string_view text);
    void end();
    // An element holding only text.
    void element(const char* name, std::string_view text);

    // The document, UTF-8 with its declaration; nothing if the writer failed.
    std::optional<std::string> finish();

private:
    xmlBufferPtr buffer;
    xmlTextWriterPtr writer;
    bool failed = false;
};
