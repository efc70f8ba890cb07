#pragma once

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

struct ImportResult {
    // The new test; nothing when the file was refused as a whole (failure says why).
    std::optional<clsTestCase> test;
    std::string failure;
    std::vector<ExchangeMessage> messages;
};

struct ExportResult {
    // The bytes of the exported file; nothing when no question could go out (failure says why).
    std::optional<std::string> bytes;
    std::string failure;
    std::vector<ExchangeMessage> messages;
};

// A file refused as a whole, or an export that wrote nothing, and why.
ImportResult refusedImport(std::string failure);
ExportResult refusedExport(std::string failure);
