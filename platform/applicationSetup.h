#pragma once

class QApplication;
class QString;

// Start-up common to both programs: no settings of Qt's own dialogs read or written (see
// keepNoSettings), the application's name and version, Qt's own Russian
// translations whatever the system language (so standard buttons and file dialogs speak
// Russian), free fonts with Cyrillic standing in for the Windows fonts the windows ask for, and
// writes past the file-size limit (ulimit -f) failing instead of ending the program.
void setUpApplication(QApplication& app, const QString& title);
