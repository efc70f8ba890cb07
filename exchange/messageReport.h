#pragma once

#include "exchangeResult.h"

#include <cstddef>
#include <string>
#include <vector>

// An import's or an export's messages as a person can read them however many there are: a file
// with millions of faulty questions yields millions of messages, but a report of a few hundred
// lines and a count of the rest.

inline constexpr std::size_t kReportedMessages = 300;

using MessageCounts = UnkeptMessages;

// The messages of each kind, from the from-th on, and those only counted (unkept).
MessageCounts countMessages(const std::vector<ExchangeMessage>& messages,
                            const UnkeptMessages& unkept = {}, std::size_t from = 0);

// The first kReportedMessages messages, one a line (describeExchangeMessage), then, when there
// are more (kept or only counted), one line that counts the rest by kind: "… и ещё 7 (пропущено:
// 5, предупреждений: 2, замечаний: 0)".
std::vector<std::string> reportLines(const std::vector<ExchangeMessage>& messages,
                                     const UnkeptMessages& unkept = {});
