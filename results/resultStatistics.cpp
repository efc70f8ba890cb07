// Classical test statistics over the 0/1 matrix of attempts × questions. Variances are sample
// variances (n − 1) throughout, so that alpha and the standard deviation agree.

#include "resultStatistics.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Works from running sums, so the values need not be kept: 1, 2 and 3 give the sums 6 and 14, and
// (14 − 6 × 2) / 2 = 1. Rounding can push a zero variance slightly negative, which would make the
// later square root NaN, hence the maximum.
std::optional<double> sampleVariance(double sum, double sumOfSquares, int count) {
    if (count < 2) {
        return std::nullopt;
    }
    const double mean = sum / count;
    return std::max(0.0, (sumOfSquares - sum * mean) / (count - 1));
}

} // namespace

std::vector<TestVersion> groupByTestVersion(const std::vector<ResultRecord>& records) {
    std::vector<TestVersion> versions;
    // Keyed by the question count too: a record that gives another count for the same file is
    // not that version's, and must not decide how many questions the version has.
    QHash<QPair<QString, int>, std::size_t> index;
    for (const ResultRecord& record : records) {
        const QPair<QString, int> key(record.test.sha256, record.test.questions);
        auto found = index.find(key);
        if (found == index.end()) {
            // The index holds positions, not pointers, because push_back may move the versions.
            // The size before the push is the position the new version will get.
            found = index.insert(key, versions.size());
            TestVersion version;
            // The descriptive fields come from the first record met in the input, whatever its
            // finishing time.
            version.sha256 = record.test.sha256;
            version.file = record.test.file;
            version.number = record.test.number;
            version.title = record.test.title;
            version.questions = record.test.questions;
            versions.push_back(std::move(version));
        }
        // Points into the caller's vector, which must therefore be neither destroyed nor resized
        // while the versions are in use.
        versions[*found].attempts.push_back(&record);
    }
    for (TestVersion& version : versions) {
        // Must come before the versions are sorted: that comparison takes the last element as the
        // latest attempt. Records that finished together keep their input order.
        std::stable_sort(
            version.attempts.begin(), version.attempts.end(),
            [](const ResultRecord* a, const ResultRecord* b) { return a->finished < b->finished; });
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const TestVersion& a, const TestVersion& b) {
                         // back() is valid because a version is created only when its first
                         // attempt is about to be added.
                         return a.attempts.back()->finished > b.attempts.back()->finished;
                     });
    return versions;
}

// Works in two passes. The first counts answers and works out each attempt's total; the second
// needs the finished totals to compare a question with the rest of the score.
TestStatistics computeStatistics(const TestVersion& version) {
    TestStatistics statistics;
    const int n = static_cast<int>(version.attempts.size());
    const int p = version.questions;
    statistics.attempts = n;
    statistics.questions = p;
    statistics.perQuestion.resize(static_cast<std::size_t>(std::max(p, 0)));
    statistics.scoreCounts.assign(static_cast<std::size_t>(std::max(p, 0)) + 1, 0);

    std::vector<double> totals;
    totals.reserve(static_cast<std::size_t>(n));
    for (const ResultRecord* attempt : version.attempts) {
        int total = 0;
        for (std::size_t q = 0; q < attempt->answers.size() && q < statistics.perQuestion.size();
             ++q) {
            const ResultAnswer& answer = attempt->answers[q];
            QuestionStatistics& question = statistics.perQuestion[q];
            ++question.attempts;
            if (answer.correct) {
                ++question.correct;
                ++total;
            }
            const std::size_t variants = answer.variants.size();
            // The counters grow to the longest list of variants seen, and variants that nobody
            // ticked keep 0.
            if (question.ticks.size() < variants) {
                question.ticks.resize(variants, 0);
            }
            for (const int ticked : answer.ticked) {
                // Ticked numbers count from 1, the counters from 0.
                ++question.ticks[static_cast<std::size_t>(ticked - 1)];
            }
        }
        // The total is counted from the answers and not taken from the record's score. It cannot
        // exceed the number of questions, so it fits the vector of p + 1 slots.
        ++statistics.scoreCounts[static_cast<std::size_t>(total)];
        totals.push_back(total);
    }
    // The mean divides by n, and the median of an empty list would read before its start.
    if (n == 0) {
        return statistics;
    }

    double sum = 0;
    double sumOfSquares = 0;
    for (const double total : totals) {
        sum += total;
        sumOfSquares += total * total;
    }
    statistics.mean = sum / n;
    // A copy is sorted because totals must stay in the order of the attempts; the correlation
    // below pairs the two by index.
    std::vector<double> sorted = totals;
    std::sort(sorted.begin(), sorted.end());
    // For 1, 2, 3, 4 the middle is 2, and the elements at 1 and 2 average to 2.5.
    const std::size_t middle = sorted.size() / 2;
    statistics.median =
        sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    const std::optional<double> totalVariance = sampleVariance(sum, sumOfSquares, n);
    if (totalVariance) {
        statistics.standardDeviation = std::sqrt(*totalVariance);
    }

    double sumOfQuestionVariances = 0;
    for (std::size_t q = 0; q < statistics.perQuestion.size(); ++q) {
        QuestionStatistics& question = statistics.perQuestion[q];
        question.facility = 100.0 * question.correct / n;
        // A question's 0/1 squared is itself, so its sums are its count of correct answers.
        const std::optional<double> variance =
            sampleVariance(question.correct, question.correct, n);
        sumOfQuestionVariances += variance.value_or(0);

        // Pearson's r between the question's 0/1 and the rest of the score.
        double restSum = 0;
        double restSquares = 0;
        double productSum = 0;
        for (int i = 0; i < n; ++i) {
            const double x = version.attempts[static_cast<std::size_t>(i)]->answers[q].correct;
            // The question's own point is taken out, as it would otherwise correlate partly with
            // itself.
            const double rest = totals[static_cast<std::size_t>(i)] - x;
            restSum += rest;
            restSquares += rest * rest;
            productSum += x * rest;
        }
        const std::optional<double> restVariance = sampleVariance(restSum, restSquares, n);
        // Both variances exist only from two attempts on, so n − 1 is not zero here; a question or
        // a rest that never varies leaves discrimination empty.
        if (variance && restVariance && *variance > 0 && *restVariance > 0) {
            const double covariance = (productSum - question.correct * restSum / n) / (n - 1);
            question.discrimination = 100.0 * covariance / std::sqrt(*variance * *restVariance);
        }
    }
    // With 5 questions, question variances adding up to 1 and a total variance of 2.5, alpha is
    // 5/4 × (1 − 0.4) = 0.75.
    if (p > 1 && totalVariance && *totalVariance > 0) {
        statistics.alpha =
            static_cast<double>(p) / (p - 1) * (1.0 - sumOfQuestionVariances / *totalVariance);
    }
    return statistics;
}
