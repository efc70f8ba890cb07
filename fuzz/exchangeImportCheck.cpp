/*
 * Runs one import and tests its result against rules that must hold for any input, returning the
 * first broken one as text. A refusal needs only a reason; an imported test has its counts,
 * variants, texts and messages checked.
 */
#include "exchangeImportCheck.h"

#include "exchange.h"

std::string exchangeImportProblem(ExchangeFormat format, std::string_view bytes) {
    const ImportResult result = importTest(format, bytes);
    if (!result.test) {
        return result.failure.empty() ? "refused without a reason" : "";
    }
    if (!result.failure.empty()) {
        return "imported, yet with a failure";
    }
    const clsTestCase& test = *result.test;
    // The sign is tested before the cast, which would turn a negative count into a huge one. A
    // test without questions is a problem too, so such an import has to be a refusal.
    if (test.UnitCount <= 0 || static_cast<std::size_t>(test.UnitCount) != test.Units.size()) {
        return "question count disagrees with the questions";
    }
    for (const auto& unit : test.Units) {
        if (static_cast<std::size_t>(unit->VariantCount) != unit->Variants.size()) {
            return "variant count disagrees with the variants";
        }
        for (const auto& variant : unit->Variants) {
            if (variant->Text.empty()) {
                return "an empty variant was imported";
            }
            if (variant->Checked != variant->Right) {
                return "a variant's tick disagrees with its right flag";
            }
        }
    }
    if (test.FindUnstorableText()) {
        return "a text the test file cannot hold was imported";
    }
    for (const ExchangeMessage& message : result.messages) {
        if (message.text.empty()) {
            return "a message without text";
        }
    }
    return "";
}
