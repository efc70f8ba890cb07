#include "exchangeResult.h"

#include <utility>

std::string describeExchangeMessage(const ExchangeMessage& message) {
    std::string line = message.place;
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

ImportResult refusedImport(std::string failure) {
    ImportResult refused;
    refused.failure = std::move(failure);
    return refused;
}

ExportResult refusedExport(std::string failure) {
    ExportResult refused;
    refused.failure = std::move(failure);
    return refused;
}
