#pragma once

#include "exchangeResult.h"

#include <optional>
#include <string>
#include <vector>

// The rules every reader shares: which variants become right, which questions are refused, and
// how the random-order options are settled. A reader turns each question of its file into an
// ImportedQuestion and hands it to an ImportedTest.

struct ImportedQuestion {
    std::string place;
    std::string text;
    std::vector<std::string> variants;
    std::vector<bool> right;
    // Whether the file asks for the variants in random order; nothing when it does not say.
    std::optional<bool> shuffle;
    bool mediaDropped = false;
};

// A variant's weight in percent of the question's mark, as the file gives it.
struct WeightedVariant {
    std::string text;
    double weight = 0;
};

class ImportedTest {
public:
    ImportedTest();

    // A single-answer question: the variants at 100 % are right, partial credit becomes wrong.
    void addSingleAnswer(ImportedQuestion question, std::vector<WeightedVariant> variants);
    // A multiple-answer question: every variant with a positive weight is right.
    void addMultipleAnswer(ImportedQuestion question, std::vector<WeightedVariant> variants);
    // A true/false question becomes the variants "Верно" and "Неверно".
    void addTrueFalse(ImportedQuestion question, bool trueIsRight);
    // A question whose variants and right flags are already set.
    void add(ImportedQuestion question);

    void skip(const std::string& place, const std::string& text);
    void warn(const std::string& place, const std::string& text);
    void notice(const std::string& place, const std::string& text);
    std::vector<ExchangeMessage>& messages() { return result.messages; }

    // place names where the title came from, for the warning when the model cannot hold it.
    void setTitle(std::string title, const std::string& place);
    void setRandomUnits(bool randomUnits);

    // The result; refused as a whole when no question could be imported. A test larger than a
    // test file can hold is kept, with a warning before all other messages.
    ImportResult finish();
    // The result of an import its progress stopped: no test.
    ImportResult stopped();

private:
    ImportResult result;
    clsTestCase test;
    std::int32_t shuffledQuestions = 0;
    std::int32_t orderedQuestions = 0;
};

// The message that names a kind of question that is not imported.
std::string unsupportedKindText(const std::string& kind);
