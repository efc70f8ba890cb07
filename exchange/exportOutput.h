#pragma once

#include <string>
#include <string_view>

// Where an export writes its bytes, in order, as it makes them, so that no export of a large
// test holds the whole file in memory.
class ExportOutput {
public:
    virtual ~ExportOutput() = default;
    // False once a write has failed; the writer then stops.
    virtual bool write(std::string_view bytes) = 0;
};

// The bytes in memory: small exports, and the parts of a package made before they are packed.
class StringOutput final : public ExportOutput {
public:
    bool write(std::string_view more) override {
        bytes += more;
        return true;
    }
    std::string bytes;
};
