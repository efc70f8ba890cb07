/*
 * Finds the first question with too many variants and words the refusal for it.
 */
#include "variantLimit.h"

#include <QLocale>

std::optional<std::int32_t> firstQuestionBeyondVariantLimit(const clsTestCase& test) {
    for (std::int32_t q = 0; q < test.UnitCount; ++q) {
        // Exactly 1000 still passes: counts of 3, 1001 and 2000 give question 2, the index 1 made
        // 1-based.
        if (test.Units[q]->VariantCount > kMostVariantsShown)
            return q + 1;
    }
    return std::nullopt;
}

QString variantLimitMessage(std::int32_t question, std::int32_t variants) {
    // Digits in groups, so that a count of millions reads at a glance.
    const QLocale russian(QLocale::Russian);
    return QStringLiteral("В вопросе %1 этого теста слишком много вариантов ответа: %2. Orvik "
                          "показывает не больше %3 вариантов в вопросе. Тест из этого файла "
                          "не загружен.")
        .arg(question)
        .arg(russian.toString(variants), russian.toString(kMostVariantsShown));
}
