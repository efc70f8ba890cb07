#pragma once

#include "mainUnit.h"
#include "resultRecord.h"
#include "testRun.h"

#include <QByteArrayView>
#include <QString>

// What the runner puts into the record of an attempt.

// The answers (in file order) and the score of a test being taken: the ticks are the variants'
// Checked, `order` where each question and variant on screen stands in the file.
void recordAnswers(ResultRecord& record, const clsTestCase& test, const ShownOrder& order);

// A name as the student typed it is taken trimmed: 1 to 100 characters, none of them a control
// character. A class may also be empty.
bool isValidStudentName(const QString& name);
bool isValidClassName(const QString& className);

// The SHA-256 of bytes, lower-case hex.
QString sha256Hex(QByteArrayView bytes);

// The computer's host name and the name the user logged in with.
QString computerHostName();
QString loginName();

// A new attempt id: a random uuid, lower case, without braces.
QString newAttemptId();
