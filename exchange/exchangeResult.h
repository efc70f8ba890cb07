#pragma once

#include "fileSystem.h"
#include "mainUnit.h"

#include <optional>
#include <string>
#include <vector>

// What an import or an export reports besides its result: one message for each question left
// out, each change made to bring a question over, and each thing worth knowing about the file.

enum class ExchangeMessageKind { Skipped, Warning, Notice };

struct ExchangeMessage {
    ExchangeMessageKind kind = ExchangeMessageKind::Notice;
    // Where in the source: "строка 12", "items/q1.xml, строка 3", "вопрос 4"; empty for the
    // file as a whole.
    std::string place;
    std::string text;
};

// "строка 12: вопрос пропущен: ..." in Russian, as the editor and the command line show it.
std::string describeExchangeMessage(const ExchangeMessage& message);

// A result keeps this many messages whole; later ones are only counted, by kind, so that a test
// of millions of questions left out costs no memory for what is said about each.
inline constexpr std::size_t kMaxKeptMessages = 1000;

struct UnkeptMessages {
    std::size_t skipped = 0;
    std::size_t warnings = 0;
    std::size_t notices = 0;

    std::size_t total() const { return skipped + warnings + notices; }
};

// Appends message to messages, or counts it in unkept beyond kMaxKeptMessages.
void addExchangeMessage(std::vector<ExchangeMessage>& messages, UnkeptMessages& unkept,
                        ExchangeMessage message);

struct ImportResult {
    // The new test; nothing when the file was refused as a whole (failure says why).
    std::optional<clsTestCase> test;
    std::string failure;
    std::vector<ExchangeMessage> messages;
    UnkeptMessages unkeptMessages;
    // Stopped by its progress: nothing was imported.
    bool cancelled = false;
};

struct ExportResult {
    // The bytes of the exported file when it was made in memory; nothing when no question could
    // go out (failure says why).
    std::optional<std::string> bytes;
    // Empty when the export was written.
    std::string failure;
    std::vector<ExchangeMessage> messages;
    UnkeptMessages unkeptMessages;
    // Stopped by its progress: an existing file was left as it was, no new one created.
    bool cancelled = false;
    // The output refused the bytes (or libxml2 failed to make them).
    bool outputFailed = false;
    // Why the system refused to write the file, when it did.
    std::optional<SystemError> writeError;
};

// A file refused as a whole, or an export that wrote nothing, and why.
ImportResult refusedImport(std::string failure);
ExportResult refusedExport(std::string failure);
