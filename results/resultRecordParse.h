#pragma once

#include "resultRecord.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads one record file's bytes. Anything that is not a whole record of this format and version,
// or whose answers do not fit its own test (positions out of range, counts that disagree, a
// "correct" that does not follow from the ticked and the right variants), is refused: nothing,
// and error says why in one Russian sentence naming the file.
std::optional<ResultRecord> parseResultRecord(const QByteArray& bytes, const QString& fileName,
                                              QString* error);
