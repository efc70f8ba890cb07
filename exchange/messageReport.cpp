/*
 * Shortens a long list of messages to a readable report. reportLines describes the first messages
 * in full and has countMessages count the remainder, together with the messages that were never
 * kept, for one closing line.
 */
#include "messageReport.h"

#include <algorithm>

MessageCounts countMessages(const std::vector<ExchangeMessage>& messages,
                            const UnkeptMessages& unkept, std::size_t from) {
    // Counting starts from the unkept messages, whatever from is, as these have no position in the
    // list.
    MessageCounts counts = unkept;
    for (std::size_t i = from; i < messages.size(); ++i) {
        switch (messages[i].kind) {
        case ExchangeMessageKind::Skipped:
            ++counts.skipped;
            break;
        case ExchangeMessageKind::Warning:
            ++counts.warnings;
            break;
        case ExchangeMessageKind::Notice:
            ++counts.notices;
            break;
        }
    }
    return counts;
}

std::vector<std::string> reportLines(const std::vector<ExchangeMessage>& messages,
                                     const UnkeptMessages& unkept) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min(messages.size(), kReportedMessages);
    lines.reserve(shown + 1);
    for (std::size_t i = 0; i < shown; ++i) {
        lines.push_back(describeExchangeMessage(messages[i]));
    }
    // With 305 messages and 2 unkept, 300 are shown and the rest is 5 + 2 = 7. With 300 or fewer
    // and none unkept, the closing line is left out.
    const MessageCounts rest = countMessages(messages, unkept, shown);
    if (rest.total() > 0) {
        lines.push_back("… и ещё " + std::to_string(rest.total()) +
                        " (пропущено: " + std::to_string(rest.skipped) +
                        ", предупреждений: " + std::to_string(rest.warnings) +
                        ", замечаний: " + std::to_string(rest.notices) + ")");
    }
    return lines;
}
