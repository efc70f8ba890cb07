#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Prompts;
class QWidget;

// Qt's own file dialog (the same on every desktop, and one tests can drive) that takes a name
// typed with double quotes as the name of one file: Qt's dialog alone reads `Копия "№7"` as a
// list of the quoted names and chooses "№7".
class TypedNameFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TypedNameFileDialog(QWidget* parent);

    void accept() override;

    // The path of the name typed with quotes when the dialog was last accepted with one.
    const std::optional<QString>& quotedChoice() const { return quoted; }

private:
    std::optional<QString> quoted;
};

// The file chosen in an accepted dialog, the name typed with quotes included; empty for none.
QString chosenFile(const QFileDialog& dialog);

// A window's file dialog, made on first use (it costs more than the rest of a window) and kept
// as long as the window, opening with the path chosen last time preset.
class KeptFileDialog {
public:
    // Called once, on the new dialog, after the settings every kept dialog shares.
    using SetUp = std::function<void(QFileDialog&)>;

    KeptFileDialog(QWidget* window, const QString& objectName, QFileDialog::AcceptMode mode,
                   SetUp setUp);

    // Runs the dialog through the prompts: the chosen path, or nothing when dismissed.
    std::optional<QString> choose(Prompts& prompts);

    // The dialog itself, made on first use.
    QFileDialog& dialog();

private:
    QWidget* window;
    QString objectName;
    QFileDialog::AcceptMode mode;
    SetUp setUp;
    QPointer<QFileDialog> made; // owned by the window
};
