// The statistics against a table worked out by hand, and blank where a figure is undefined.

#include "resultStatistics.h"

#include "recordFixtures.h"
#include "resultRecordParse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

std::vector<ResultRecord> records(const std::vector<std::vector<bool>>& rows,
                                  const QString& sha256 = QString(64, u'a')) {
    std::vector<ResultRecord> parsed;
    int minute = 0;
    for (const std::vector<bool>& row : rows) {
        QJsonObject json =
            recordJson(QStringLiteral("Ученик %1").arg(parsed.size() + 1), row, sha256);
        json.insert("finished", QStringLiteral("2026-12-25T08:%1:00Z").arg(10 + minute++));
        QString error;
        std::optional<ResultRecord> record = parseResultRecord(recordBytes(json), "r.json", &error);
        EXPECT_TRUE(record) << error.toStdString();
        parsed.push_back(std::move(*record));
    }
    return parsed;
}

TestStatistics statisticsOf(const std::vector<ResultRecord>& all) {
    const std::vector<TestVersion> versions = groupByTestVersion(all);
    EXPECT_EQ(versions.size(), 1u);
    return computeStatistics(versions.front());
}

// Four attempts at three questions, scores 3, 2, 2, 0:
//   mean 7/4, median 2, variance of the score 19/12 (n − 1), so s = 1.2583;
//   question 1 right in 3 of 4: facility 75, variance 1/4, r with the rest (2,1,1,0) = 0.8165;
//   questions 2 and 3 right in 2 of 4: facility 50, variance 1/3, r with the rest = 0.3015;
//   alpha = 3/2 × (1 − (1/4 + 1/3 + 1/3) / (19/12)) = 0.6316.
TEST(ResultStatistics, MatchTheTableWorkedOutByHand) {
    const std::vector<ResultRecord> all = records(
        {{true, true, true}, {true, false, true}, {true, true, false}, {false, false, false}});
    const TestStatistics statistics = statisticsOf(all);
    EXPECT_EQ(statistics.attempts, 4);
    EXPECT_DOUBLE_EQ(*statistics.mean, 1.75);
    EXPECT_DOUBLE_EQ(*statistics.median, 2.0);
    EXPECT_NEAR(*statistics.standardDeviation, 1.2583057, 1e-6);
    EXPECT_NEAR(*statistics.alpha, 0.6315789, 1e-6);
    EXPECT_EQ(statistics.scoreCounts, (std::vector<int>{1, 0, 2, 1}));

    const struct {
        int correct;
        double facility;
        double discrimination;
        std::vector<int> ticks; // the first variant is the right one
    } expected[] = {
        {3, 75.0, 81.649658, {3, 1}}, {2, 50.0, 30.151134, {2, 2}}, {2, 50.0, 30.151134, {2, 2}}};
    ASSERT_EQ(statistics.perQuestion.size(), 3u);
    for (std::size_t q = 0; q < 3; ++q) {
        const QuestionStatistics& question = statistics.perQuestion[q];
        EXPECT_EQ(question.attempts, 4) << q;
        EXPECT_EQ(question.correct, expected[q].correct) << q;
        EXPECT_DOUBLE_EQ(*question.facility, expected[q].facility) << q;
        EXPECT_NEAR(*question.discrimination, expected[q].discrimination, 1e-5) << q;
        EXPECT_EQ(question.ticks, expected[q].ticks) << q;
    }
}

TEST(ResultStatistics, AreBlankWhereUndefined) {
    // One attempt: nothing varies, so only the facility, the mean and the median are defined.
    const TestStatistics one = statisticsOf(records({{true, false}}));
    EXPECT_DOUBLE_EQ(*one.mean, 1.0);
    EXPECT_DOUBLE_EQ(*one.median, 1.0);
    EXPECT_FALSE(one.standardDeviation);
    EXPECT_FALSE(one.alpha);
    EXPECT_DOUBLE_EQ(*one.perQuestion[0].facility, 100.0);
    EXPECT_FALSE(one.perQuestion[0].discrimination);

    // A question everybody got right, and a score nobody differs in.
    const TestStatistics same = statisticsOf(records({{true, false}, {true, false}}));
    EXPECT_DOUBLE_EQ(*same.standardDeviation, 0.0);
    EXPECT_FALSE(same.alpha);
    EXPECT_FALSE(same.perQuestion[0].discrimination);

    // One question: no alpha, and no rest of the score to correlate with.
    const TestStatistics single = statisticsOf(records({{true}, {false}}));
    EXPECT_FALSE(single.alpha);
    EXPECT_FALSE(single.perQuestion[0].discrimination);
    EXPECT_DOUBLE_EQ(*single.median, 0.5);
}

TEST(ResultStatistics, RecordsAreGroupedByTestVersionLatestFirst) {
    std::vector<ResultRecord> all = records({{true}, {false}}, QString(64, u'1'));
    std::vector<ResultRecord> newer =
        records({{true, true}, {true, false}, {false, false}}, QString(64, u'2'));
    newer[0].finished = newer[0].finished.addDays(1);
    std::move(newer.begin(), newer.end(), std::back_inserter(all));
    const std::vector<TestVersion> versions = groupByTestVersion(all);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].sha256, QString(64, u'2'));
    EXPECT_EQ(versions[0].questions, 2);
    ASSERT_EQ(versions[0].attempts.size(), 3u);
    EXPECT_EQ(versions[0].attempts.back()->student.name, "Ученик 1") << "by finishing time";
    EXPECT_EQ(versions[1].attempts.size(), 2u);
}

TEST(ResultStatistics, ARecordGivingAnotherQuestionCountIsNotThatVersions) {
    std::vector<ResultRecord> all = records({{true}}); // the same file, one question
    std::vector<ResultRecord> rest = records({{true, false}, {false, false}});
    std::move(rest.begin(), rest.end(), std::back_inserter(all));
    const std::vector<TestVersion> versions = groupByTestVersion(all);
    ASSERT_EQ(versions.size(), 2u);
    for (const TestVersion& version : versions) {
        for (const ResultRecord* attempt : version.attempts) {
            EXPECT_EQ(attempt->test.questions, version.questions);
        }
    }
}

} // namespace
