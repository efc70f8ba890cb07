/*
 * Builds the imported test from the questions that the readers deliver and collects the messages
 * about them. The addSingleAnswer, addMultipleAnswer and addTrueFalse methods settle which
 * variants are right and then pass through add, which either refuses the whole question or appends
 * it to the test. Questions that are accepted also vote on the random order of variants, and
 * finish counts those votes once all questions are in. Both finish and stopped move the result
 * out, so one of them must be the last call on the object.
 */
#include "importedTest.h"

#include "cp1251.h"
#include "testFile.h"

#include <cmath>
#include <cstdio>

namespace {

// %g keeps six significant digits and drops trailing zeros: 50 gives "50 %", 33.33333 gives
// "33.3333 %".
std::string percent(double weight) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", weight);
    return std::string(buffer) + " %";
}

// Why the model cannot hold the text, if it cannot; what names the text ("текст вопроса",
// "вариант 2").
std::optional<std::string> unstorable(const std::string& text, const std::string& what) {
    if (const auto character = firstUnencodableCharacter(text)) {
        return what + " содержит символ «" + *character +
               "», которого нет в кодировке Windows-1251";
    }
    // The limit applies to the length in Windows-1251, not to the UTF-8 size: 200 Cyrillic letters
    // take 400 bytes in UTF-8 but 200 here, and fit.
    if (cp1251Length(text) > kLongestStorableText) {
        return what + " длиннее 255 байт в кодировке Windows-1251";
    }
    return std::nullopt;
}

// The first reason found wins: the question's text is checked before the variants, and those in
// their order. One unusable variant refuses the whole question, since leaving it out would change
// what is asked.
std::optional<std::string> refusalOf(const ImportedQuestion& question) {
    if (auto reason = unstorable(question.text, "текст вопроса")) {
        return reason;
    }
    for (std::size_t i = 0; i < question.variants.size(); ++i) {
        const std::string what = "вариант " + std::to_string(i + 1);
        // A variant that was only a picture ends up empty as well, so the message mentions media
        // when the question lost some.
        if (question.variants[i].empty()) {
            return what + (question.mediaDropped ? " пуст (изображения и другие медиа не "
                                                   "переносятся)"
                                                 : " пуст");
        }
        if (auto reason = unstorable(question.variants[i], what)) {
            return reason;
        }
    }
    return std::nullopt;
}

// The tolerance absorbs rounding in the file's numbers: 99.9999999 is a full mark, 99.99 is not.
bool isFullMark(double weight) {
    return std::fabs(weight - 100.0) < 1e-6;
}

} // namespace

ImportedTest::ImportedTest() {
    test.Clear();
}

void ImportedTest::addSingleAnswer(ImportedQuestion question,
                                   std::vector<WeightedVariant> variants) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const double weight = variants[i].weight;
        question.variants.push_back(std::move(variants[i].text));
        question.right.push_back(isFullMark(weight));
        // With weights 100, 50 and 0 the first variant is right and the other two wrong, but only
        // the 50 is reported. Zero and negative weights were wrong in the file already.
        if (weight > 0 && !isFullMark(weight)) {
            warn(question.place, "вариант " + std::to_string(i + 1) + " с частичной оценкой (" +
                                     percent(weight) +
                                     ") стал неправильным: в вопросе с одним ответом "
                                     "правильны только варианты на 100 %");
        }
    }
    add(std::move(question));
}

void ImportedTest::addMultipleAnswer(ImportedQuestion question,
                                     std::vector<WeightedVariant> variants) {
    // Each positive weight is compared with the first one. Weights 50, 50 and -100 give right,
    // right, wrong without a warning; 60 and 40 are both right, with a warning. The tolerance lets
    // 33.333 and 33.3333 pass as equal.
    std::optional<double> firstPositive;
    bool unequal = false;
    for (WeightedVariant& variant : variants) {
        question.variants.push_back(std::move(variant.text));
        question.right.push_back(variant.weight > 0);
        if (variant.weight > 0) {
            if (!firstPositive) {
                firstPositive = variant.weight;
            } else if (std::fabs(*firstPositive - variant.weight) > 1e-3) {
                unequal = true;
            }
        }
    }
    if (unequal) {
        warn(question.place, "у правильных вариантов разные оценки; правильными стали все "
                             "варианты с положительной оценкой, и засчитывается только их "
                             "полный набор");
    }
    add(std::move(question));
}

void ImportedTest::addTrueFalse(ImportedQuestion question, bool trueIsRight) {
    // The order of the two flags must match the order of the two variants. shuffle is left as the
    // reader set it.
    question.variants = {"Верно", "Неверно"};
    question.right = {trueIsRight, !trueIsRight};
    notice(question.place, "вопрос «верно/неверно» стал вопросом с вариантами «Верно» и "
                           "«Неверно»");
    add(std::move(question));
}

void ImportedTest::add(ImportedQuestion question) {
    // The refusal comes before anything else is recorded, so a refused question neither adds a
    // unit nor counts in the shuffle votes, and its lost media is not reported separately.
    if (const auto reason = refusalOf(question)) {
        skip(question.place, "вопрос не импортирован: " + *reason);
        return;
    }
    if (question.mediaDropped) {
        warn(question.place, "изображения, аудио, видео и формулы не импортируются; они убраны "
                             "из вопроса");
    }
    bool anyRight = false;
    for (const bool right : question.right) {
        anyRight = anyRight || right;
    }
    if (!anyRight) {
        warn(question.place, "у вопроса нет ни одного правильного варианта");
    }
    // A question whose file says nothing about the order has no vote.
    if (question.shuffle) {
        ++(*question.shuffle ? shuffledQuestions : orderedQuestions);
    }
    test.AddUnit();
    clsTestUnit& unit = *test.Units.back();
    unit.Text = std::move(question.text);
    for (std::size_t i = 0; i < question.variants.size(); ++i) {
        unit.AddVariant();
        clsTestVariant& variant = *unit.Variants.back();
        variant.Text = std::move(question.variants[i]);
        // right may be shorter than variants; a variant without a flag is wrong.
        variant.Right = i < question.right.size() && question.right[i];
        // Checked is set along with Right because the writers take the right variants from
        // Checked.
        variant.Checked = variant.Right;
    }
}

void ImportedTest::skip(const std::string& place, const std::string& text) {
    addExchangeMessage(result.messages, result.unkeptMessages,
                       {ExchangeMessageKind::Skipped, place, text});
}

void ImportedTest::warn(const std::string& place, const std::string& text) {
    addExchangeMessage(result.messages, result.unkeptMessages,
                       {ExchangeMessageKind::Warning, place, text});
}

void ImportedTest::notice(const std::string& place, const std::string& text) {
    addExchangeMessage(result.messages, result.unkeptMessages,
                       {ExchangeMessageKind::Notice, place, text});
}

void ImportedTest::setTitle(std::string title, const std::string& place) {
    // The test file must hold the title as well as the questions.
    if (const auto reason = unstorable(title, "название теста")) {
        warn(place, *reason + "; тест импортирован без названия");
        return;
    }
    test.Title = std::move(title);
}

void ImportedTest::setRandomUnits(bool randomUnits) {
    test.RandomUnits = randomUnits;
}

ImportResult ImportedTest::finish() {
    // The messages collected so far go out with the failure, so the reasons for the refused
    // questions are not lost.
    if (test.UnitCount == 0) {
        result.failure = "В файле нет ни одного вопроса, который можно импортировать.";
        return std::move(result);
    }
    // The test has one option for all its questions. With 3 shuffled and 2 ordered questions it is
    // switched off with a warning, with 3 and 0 it is on, with 0 and 2 it is off; with no votes it
    // stays as it was.
    if (shuffledQuestions > 0 && orderedQuestions > 0) {
        test.RandomVariants = false;
        warn({}, "одни вопросы файла показывают варианты в случайном порядке, другие нет; "
                 "случайный порядок вариантов в тесте выключен");
    } else if (shuffledQuestions > 0 || orderedQuestions > 0) {
        test.RandomVariants = shuffledQuestions > 0;
    }
    // Brought in, since a teacher can still cut it down or export it, but said first: as it is,
    // no test file can hold it.
    if (const std::uint64_t size = testFileSize(test); size > kMaxTestFileSize) {
        result.messages.insert(result.messages.begin(),
                               {ExchangeMessageKind::Warning, {}, tooLargeToSaveText(size)});
    }
    result.test.emplace(std::move(test));
    return std::move(result);
}

ImportResult ImportedTest::stopped() {
    // The messages gathered before the stop are returned too, but result.test stays empty.
    result.cancelled = true;
    result.failure = "Импорт отменён.";
    return std::move(result);
}

std::string unsupportedKindText(const std::string& kind) {
    return "вопрос не импортирован: вопросы типа «" + kind +
           "» не переносятся, импортируются только вопросы с выбором ответа";
}
