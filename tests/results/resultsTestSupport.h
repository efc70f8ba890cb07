#pragma once

#include "resultRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// A record with every field filled and no two alike: two questions, the second shown first.
ResultRecord sampleRecord();

// The files of a folder as a reader lists them: named ones, and the hidden ones left beside.
QStringList recordFiles(const QString& folder);
QStringList hiddenFiles(const QString& folder);

QByteArray fileBytes(const QString& path);
// The JSON object of bytes; an empty object, and a test failure, when they are not one.
QJsonObject jsonObject(const QByteArray& bytes);
