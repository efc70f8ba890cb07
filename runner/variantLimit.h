#pragma once

#include "mainUnit.h"

#include <QString>
#include <cstdint>
#include <optional>

// The most answer variants a question may have for the runner to show it. Real tests have a
// handful, a few dozen at the very most; a page of this many boxes is still built in a few
// hundredths of a second (docs/performance.md). A question of hundreds of thousands of variants,
// which a file within the reader's size limit can hold, would cost a box each: the runner refuses
// such a test when it is opened instead.
inline constexpr std::int32_t kMostVariantsShown = 1000;

// The first question (1-based, in file order) with more variants than the runner shows; nothing
// when every question fits.
std::optional<std::int32_t> firstQuestionBeyondVariantLimit(const clsTestCase& test);

// Why a test with such a question is not opened, for the student (or the teacher) to read.
QString variantLimitMessage(std::int32_t question, std::int32_t variants);
