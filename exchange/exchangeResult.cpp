/*
 * Turns messages into lines of text, limits how many of them are stored, and builds the results
 * that carry nothing but a failure.
 */
#include "exchangeResult.h"

#include <utility>

std::string describeExchangeMessage(const ExchangeMessage& message) {
    std::string line = message.place;
    // Without a place the line starts with the kind; with one it reads "вопрос 4: пропущено: ...".
    if (!line.empty()) {
        line += ": ";
    }
    switch (message.kind) {
    case ExchangeMessageKind::Skipped:
        line += "пропущено: ";
        break;
    case ExchangeMessageKind::Warning:
        line += "предупреждение: ";
        break;
    case ExchangeMessageKind::Notice:
        line += "замечание: ";
        break;
    }
    line += message.text;
    return line;
}

void addExchangeMessage(std::vector<ExchangeMessage>& messages, UnkeptMessages& unkept,
                        ExchangeMessage message) {
    // With a limit of 1000, the 1000th message is still stored and the 1001st only raises the
    // counter of its kind.
    if (messages.size() < kMaxKeptMessages) {
        messages.push_back(std::move(message));
        return;
    }
    switch (message.kind) {
    case ExchangeMessageKind::Skipped:
        ++unkept.skipped;
        break;
    case ExchangeMessageKind::Warning:
        ++unkept.warnings;
        break;
    case ExchangeMessageKind::Notice:
        ++unkept.notices;
        break;
    }
}

ImportResult refusedImport(std::string failure) {
    // test stays empty, which together with failure marks the refusal.
    ImportResult refused;
    refused.failure = std::move(failure);
    return refused;
}

ExportResult refusedExport(std::string failure) {
    ExportResult refused;
    refused.failure = std::move(failure);
    return refused;
}
