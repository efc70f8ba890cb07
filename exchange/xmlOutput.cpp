#include "xmlOutput.h"

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

} // namespace

XmlOutput::XmlOutput() : buffer(xmlBufferCreate()), writer(nullptr) {
    if (buffer != nullptr) {
        writer = xmlNewTextWriterMemory(buffer, 0);
    }
    failed = writer == nullptr || xmlTextWriterSetIndent(writer, 1) < 0 ||
             xmlTextWriterSetIndentString(writer, xml("  ")) < 0 ||
             xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr) < 0;
}

XmlOutput::~XmlOutput() {
    if (writer != nullptr) {
        xmlFreeTextWriter(writer);
    }
    if (buffer != nullptr) {
        xmlBufferFree(buffer);
    }
}

void XmlOutput::start(const char* element) {
    failed = failed || xmlTextWriterStartElement(writer, xml(element)) < 0;
}

void XmlOutput::attribute(const char* name, std::string_view value) {
    const std::string terminated(value);
    failed = failed || xmlTextWriterWriteAttribute(writer, xml(name), xml(terminated.c_str())) < 0;
}

void XmlOutput::text(std::string_view text) {
    const std::string terminated(text);
    failed = failed || xmlTextWriterWriteString(writer, xml(terminated.c_str())) < 0;
}

void XmlOutput::end() {
    failed = failed || xmlTextWriterEndElement(writer) < 0;
}

void XmlOutput::element(const char* name, std::string_view text) {
    start(name);
    this->text(text);
    end();
}

std::optional<std::string> XmlOutput::finish() {
    failed = failed || xmlTextWriterEndDocument(writer) < 0 || xmlTextWriterFlush(writer) < 0;
    if (failed) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                       static_cast<std::size_t>(xmlBufferLength(buffer)));
}
