#pragma once

#include "resultRecord.h"

#include <QByteArray>

// The record as its file holds it: one UTF-8 JSON object, its fields in the documented order,
// one answer to a line, so that a teacher can read it too. Ends with a line break.
QByteArray resultRecordToJson(const ResultRecord& record);

// RFC 3339 in UTC, to the second: "2026-12-25T07:30:00Z".
QByteArray rfc3339(const QDateTime& time);
