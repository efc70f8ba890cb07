#pragma once

#include "keptFileDialog.h"

#include <QFileDialog>
#include <QString>
#include <optional>

class Prompts;
class QWidget;

// A window's dialog for choosing a test file: filtered to test files or all files, adding the
// test files' extension to a name typed without one, and accepting a name of no existing file.
// It is made on first use and lives as long as the window, opening with the path chosen last
// preset.
class TestFileDialog {
public:
    // `testFilesName` is the filter's caption for test files, as the window words it.
    TestFileDialog(QWidget* window, const QString& objectName, QFileDialog::AcceptMode mode,
                   const QString& testFilesName);

    // Runs the dialog through the prompts: the chosen path, or nothing when dismissed.
    std::optional<QString> choose(Prompts& prompts) { return kept.choose(prompts); }

    // The dialog itself, made on first use.
    QFileDialog& dialog() { return kept.dialog(); }

private:
    KeptFileDialog kept;
};
