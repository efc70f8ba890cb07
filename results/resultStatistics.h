#pragma once

#include "resultRecord.h"

#include <QString>
#include <optional>
#include <vector>

// The attempts at one version of a test: the records that share the test file's sha256.
struct TestVersion {
    QString sha256;
    QString file;
    QString number;
    QString title;
    int questions = 0;
    std::vector<const ResultRecord*> attempts; // by finishing time, earliest first
};

// The records grouped by test version (and by the question count they give, which a true record
// of a version never disagrees on), the version last finished first. The records must
// outlive the versions.
std::vector<TestVersion> groupByTestVersion(const std::vector<ResultRecord>& records);

struct QuestionStatistics {
    int attempts = 0;
    int correct = 0;
    std::optional<double> facility;       // 100 × share of attempts with the question correct
    std::optional<double> discrimination; // 100 × correlation with the rest of the score
    std::vector<int> ticks;               // per variant in file order: how many ticked it
};

// The figures of one version's attempts; a figure is empty where it is undefined (too few
// attempts or questions, or nothing varies).
struct TestStatistics {
    int attempts = 0;
    int questions = 0;
    std::optional<double> mean;
    std::optional<double> median;
    std::optional<double> standardDeviation; // with n − 1
    std::optional<double> alpha;             // Cronbach's, with the same variances
    std::vector<QuestionStatistics> perQuestion;
    std::vector<int> scoreCounts; // attempts with each score, 0 to questions right
};

TestStatistics computeStatistics(const TestVersion& version);
