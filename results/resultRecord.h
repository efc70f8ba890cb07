#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// One attempt at a test, as the runner records it and the results readers gather it: the
// record file's fields (one UTF-8 JSON object per file, "format": "orvik-result", version 1).
// Positions are 1-based: questions by their place in the test file, variants by their place in
// their question in the file.

struct ResultAnswer {
    int question = 0;           // position in the file
    int shown = 0;              // position on screen
    std::vector<int> variants;  // file positions, in the order shown
    std::vector<int> ticked;    // file positions the student ticked, ascending
    std::vector<int> right;     // file positions of the right variants, ascending
    bool correct = false;       // ticked equals right
};

struct ResultRecord {
    QString attempt; // a uuid, lower case, without braces

    struct Test {
        QString file;   // the test file's name, without its folder
        QString sha256; // of the file's bytes as read, lower-case hex
        QString number;
        QString title;
        int questions = 0;
    } test;

    struct Student {
        QString name;
        QString className; // "class" in the file; empty when not given
    } student;

    struct Computer {
        QString host;
        QString user;
    } computer;

    QDateTime started;  // UTC
    QDateTime finished; // UTC

    struct Score {
        int right = 0;
        int of = 0;
    } score;

    std::vector<ResultAnswer> answers; // one per question, in file order
};

inline constexpr auto kResultFormat = "orvik-result";
inline constexpr int kResultVersion = 1;
