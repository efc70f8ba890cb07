#pragma once

#include <QJsonObject>
#include <QString>
#include <vector>

// Records written by hand, as the runner writes them: one question per entry of correct, each
// with two variants, the first one right; a correct answer ticks it, a wrong one the second.
QJsonObject recordJson(const QString& name, const std::vector<bool>& correct,
                       const QString& sha256 = QString(64, u'a'));
QByteArray recordBytes(const QJsonObject& record);
// Writes the record as <folder>/<attempt>.json; the path.
QString writeRecord(const QString& folder, const QJsonObject& record);
void writeFile(const QString& path, const QByteArray& bytes);

// A path inside a JSON object ("test.questions", "answers[2].ticked"), set or removed.
void setField(QJsonObject& record, const QString& path, const QJsonValue& value);
void removeField(QJsonObject& record, const QString& path);
