/*
 * Turns the outcome of an import into plain values that tests can compare, and prepares tests and
 * file contents for such comparisons. The views and messages returned are copies, so they stay
 * valid after the import result is gone. The helpers share no state and need no order of calls.
 */
#include "exchangeTestSupport.h"

#include <fstream>
#include <iterator>

QuestionView questionOf(const clsTestCase& test, std::int32_t number) {
    QuestionView view;
    // Number 1 is Units[0]. Zero or a number past the end makes at() throw, which fails the test
    // instead of reading stray memory.
    const clsTestUnit& unit = *test.Units.at(static_cast<std::size_t>(number - 1));
    view.text = unit.Text;
    for (const auto& variant : unit.Variants) {
        view.variants.push_back(variant->Text);
        view.right.push_back(variant->Right);
    }
    return view;
}

std::vector<ExchangeMessage> messagesOf(const std::vector<ExchangeMessage>& messages,
                                        ExchangeMessageKind kind, std::string_view textPart,
                                        std::string_view placePart) {
    std::vector<ExchangeMessage> found;
    for (const ExchangeMessage& message : messages) {
        // An empty part is found in any text, so with the default arguments the kind alone
        // decides.
        if (message.kind == kind && message.text.find(textPart) != std::string::npos &&
            message.place.find(placePart) != std::string::npos) {
            found.push_back(message);
        }
    }
    return found;
}

clsTestCase testOf(const std::vector<std::pair<std::string, std::vector<std::string>>>& questions) {
    clsTestCase test;
    test.Clear();
    for (const auto& [text, variants] : questions) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = text;
        for (const std::string& variant : variants) {
            unit.AddVariant();
            // Only the first plus is a mark: "++5" gives the right variant "+5".
            const bool right = variant.starts_with("+");
            unit.Variants.back()->Text = right ? variant.substr(1) : variant;
            unit.Variants.back()->Checked = right;
            unit.Variants.back()->Right = right;
        }
    }
    return test;
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
