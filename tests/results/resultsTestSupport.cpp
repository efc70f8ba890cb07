/*
 * Supplies the results tests with a fixed record and with small readers for what was written to
 * disk. The record is built in memory; the listings show which files a folder holds, and a file's
 * bytes can be passed on to the JSON reader. Failures are recorded without stopping the test, so a
 * caller may go on with empty data.
 */
#include "resultsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

ResultRecord sampleRecord() {
    ResultRecord record;
    record.attempt = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    record.test = {QStringLiteral("geografiya.orvik"), QString(64, u'a'), QStringLiteral("7"),
                   QStringLiteral("Страны и столицы"), 2};
    record.student = {QStringLiteral("Иванова Мария"), QStringLiteral("7 «Б»")};
    record.computer = {QStringLiteral("class-12"), QStringLiteral("student")};
    // Moscow time: the record holds it in UTC.
    record.started = QDateTime(QDate(2026, 12, 25), QTime(10, 15, 0), QTimeZone("Europe/Moscow"));
    // 10:15:00 in Moscow is 07:15:00 UTC, so the attempt lasts 15 minutes 9 seconds although the
    // clock times seem to run backwards.
    record.finished = QDateTime(QDate(2026, 12, 25), QTime(7, 30, 9), QTimeZone::utc());
    // Must agree with the answers below: one of the two is marked true.
    record.score = {1, 2};
    record.answers = {{1, 2, {3, 1, 2}, {1, 3}, {1, 3}, true}, {2, 1, {2, 1}, {}, {2}, false}};
    return record;
}

QStringList recordFiles(const QString& folder) {
    // Without QDir::Hidden, names starting with a dot are left out.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList hiddenFiles(const QString& folder) {
    QStringList hidden;
    // QDir::Hidden adds the hidden files to the ordinary ones, so the dot is still checked by
    // name.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.startsWith(u'.'))
            hidden << name;
    return hidden;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QJsonObject jsonObject(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in " << bytes.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}
