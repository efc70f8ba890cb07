#pragma once

#include <QString>

class Prompts;
class QPrintDialog;

// The name of a file for a document of this name: the characters that Windows and FAT sticks
// refuse in a file name (<>:"/\|?* and the control characters) become "_".
QString portableFileName(const QString& documentName);

// Makes the print dialog's print to a file propose `path`, and its "..." button choose the file
// through the prompts, in a dialog that takes a typed name as it is.
void proposePrintFile(QPrintDialog& dialog, const QString& path, Prompts& prompts);
