#pragma once

#include <QString>

// Captions of the message boxes that several commands share.
inline const QString ErrorCaption = QStringLiteral("Ошибка!");
