/*
 * Wraps libxml2's text writer so that callers can issue a whole document and check for failure
 * once, at finish. The flag broken is sticky: after the first failure each call skips libxml2,
 * which also covers a writer that could not be created. Bytes travel from the writer's buffer
 * through writeToOutput to the ExportOutput, which is borrowed and must outlive the object.
 */
#include "xmlOutput.h"

#include <string>

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Called by libxml2, which is C: nothing may be thrown through it, so a failure of any kind is
// the failed write libxml2 expects.
int writeToOutput(void* context, const char* buffer, int length) noexcept {
    try {
        auto* output = static_cast<ExportOutput*>(context);
        return output->write(std::string_view(buffer, static_cast<std::size_t>(length))) ? length
                                                                                         : -1;
    } catch (...) {
        return -1;
    }
}

} // namespace

XmlOutput::XmlOutput(ExportOutput& output) {
    // Owned by the writer from here on, freed with it.
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(writeToOutput, nullptr, &output, nullptr);
    if (buffer != nullptr) {
        writer = xmlNewTextWriter(buffer);
        // Without a writer nothing has taken over the buffer, so it is closed here.
        if (writer == nullptr) {
            xmlOutputBufferClose(buffer);
        }
    }
    // The null test must come first, as it keeps the calls after it from a null writer.
    broken = writer == nullptr || xmlTextWriterSetIndent(writer, 1) < 0 ||
             xmlTextWriterSetIndentString(writer, xml("  ")) < 0 ||
             xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr) < 0;
}

XmlOutput::~XmlOutput() {
    if (writer != nullptr) {
        // Also closes the output buffer, which can still push bytes to the output.
        xmlFreeTextWriter(writer);
    }
}

void XmlOutput::start(const char* element) {
    broken = broken || xmlTextWriterStartElement(writer, xml(element)) < 0;
}

void XmlOutput::attribute(const char* name, std::string_view value) {
    // libxml2 wants a terminating zero, which a view may lack.
    const std::string terminated(value);
    broken = broken || xmlTextWriterWriteAttribute(writer, xml(name), xml(terminated.c_str())) < 0;
}

void XmlOutput::text(std::string_view text) {
    const std::string terminated(text);
    broken = broken || xmlTextWriterWriteString(writer, xml(terminated.c_str())) < 0;
}

void XmlOutput::end() {
    broken = broken || xmlTextWriterEndElement(writer) < 0;
}

void XmlOutput::element(const char* name, std::string_view text) {
    start(name);
    this->text(text);
    end();
}

bool XmlOutput::finish() {
    // Ending the document also closes elements still open.
    broken = broken || xmlTextWriterEndDocument(writer) < 0 || xmlTextWriterFlush(writer) < 0;
    return !broken;
}
