#pragma once

#include "exchange.h"

#include <string>
#include <string_view>
#include <vector>

// Small helpers for reading what an import gave.

struct QuestionView {
    std::string text;
    std::vector<std::string> variants;
    std::vector<bool> right;
};

// Question number (1-based) of the test, its variants and their Right flags.
QuestionView questionOf(const clsTestCase& test, std::int32_t number);

// The messages of that kind whose place and text contain both parts.
std::vector<ExchangeMessage> messagesOf(const std::vector<ExchangeMessage>& messages,
                                        ExchangeMessageKind kind, std::string_view textPart = {},
                                        std::string_view placePart = {});

// A test of these questions: each a text and its variants, "+" before a right one.
clsTestCase testOf(const std::vector<std::pair<std::string, std::vector<std::string>>>& questions);

std::string readFileBytes(const std::string& path);
