#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// Types text as key presses, Cyrillic included (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text);

// Answers a file dialog as a user does: in the folder given, types the name into the dialog's
// name box and presses Enter. The file the dialog then gives the program (as the real prompts
// read it), or nothing when it was not accepted.
std::optional<QString> typeIntoFileDialog(QFileDialog& dialog, const QString& folder,
                                          const QString& name);
