#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <optional>

class Prompts;
class QWidget;

// A window's dialog for choosing a test file: Qt's own dialog (the same on every desktop, and one
// tests can drive), filtered to test files or all files, adding the test files' extension to a
// name typed without one, and accepting a name of no existing file. It is made on first use (it
// costs more than the rest of a window) and lives as long as the window, opening with the path
// chosen last preset.
class TestFileDialog {
public:
    // `testFilesName` is the filter's caption for test files, as the window words it.
    TestFileDialog(QWidget* window, const QString& objectName, QFileDialog::AcceptMode mode,
                   const QString& testFilesName);

    // Runs the dialog through the prompts: the chosen path, or nothing when dismissed.
    std::optional<QString> choose(Prompts& prompts);

    // The dialog itself, made on first use.
    QFileDialog& dialog();

private:
    QWidget* window;
    QString objectName;
    QFileDialog::AcceptMode mode;
    QString testFilesName;
    QPointer<QFileDialog> made; // owned by the window
};
