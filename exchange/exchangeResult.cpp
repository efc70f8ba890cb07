#include "exchangeResult.h"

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
