#include "wholeFile.h"

#include "wholeFileIo.h"

namespace {

// An export's bytes gathered into pieces of a mebibyte for the file, so that the many small writes
// of a writer are few calls to the system.
class BufferedFileOutput final : public ExportOutput {
public:
    explicit BufferedFileOutput(FileReplacement& file) : file(file) { buffer.reserve(kPiece); }

    bool write(std::string_view bytes) override {
        if (buffer.size() + bytes.size() > kPiece && !flush()) {
            return false;
        }
        if (bytes.size() >= kPiece) {
            return file.write(bytes);
        }
        buffer += bytes;
        return true;
    }

    bool flush() {
        const bool written = file.write(buffer);
        buffer.clear();
        return written;
    }

private:
    static constexpr std::size_t kPiece = 1024 * 1024;
    FileReplacement& file;
    std::string buffer;
};

} // namespace

InputRead readInputFile(FileSystem& fileSystem, const std::string& path, std::size_t limit,
                        std::string& bytes, std::optional<SystemError>& error) {
    // Only a regular file is opened, so a pipe or a device never blocks.
    const FileHandle file = fileSystem.openForReading(path);
    bytes.clear();
    if (!file.isOpen() || !readUpTo(fileSystem, file, bytes, limit + 1)) {
        error = fileSystem.lastError();
        return InputRead::CannotRead;
    }
    return bytes.size() > limit ? InputRead::TooLarge : InputRead::Read;
}

ExportResult exportTestToFile(ExchangeFormat format, const clsTestCase& test,
                              FileSystem& fileSystem, const std::string& path,
                              const ExchangeProgress& progress) {
    FileReplacement file(fileSystem, path);
    BufferedFileOutput output(file);
    ExportResult result = exportTest(format, test, output, progress);
    if (result.failure.empty()) {
        output.flush();
        result.writeError = file.commit();
    } else if (result.outputFailed) {
        result.writeError = file.error();
    }
    if (result.writeError) {
        result.failure = "Файл не удалось записать.";
    }
    return result;
}
