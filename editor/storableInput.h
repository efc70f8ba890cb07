#pragma once

#include <QString>
#include <functional>

class QLineEdit;

// What typing or pasting was refused because the test file could not hold it.
struct InputRefusal {
    // The character Windows-1251 has no byte for; empty when the text would have been longer
    // than 255 bytes.
    QString character;
};

// The status bar's hint about a refusal; `tooLongHint` says it for the 255-byte limit.
QString refusalHint(const InputRefusal& refusal, const QString& tooLongHint);

// Keeps a line edit to what one text of the test file can hold: at most 255 bytes, each a
// character Windows-1251 has. An edit that goes beyond is refused (of a paste too long, what
// fits is kept), and `refused` is given the hint that says why.
void keepToStorableText(QLineEdit& edit, const QString& tooLongHint,
                        std::function<void(const QString& hint)> refused);
