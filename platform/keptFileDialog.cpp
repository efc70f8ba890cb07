/*
 * Keeps one file dialog for a window and lets it take a name with double quotes as a single file.
 * KeptFileDialog::choose hands the dialog to Prompts; WidgetPrompts runs it and reads the result
 * through chosenFile. That prefers the path stored by TypedNameFileDialog::accept and otherwise
 * takes Qt's first selected file. accept therefore clears the stored path first, or an old quoted
 * name would hide a later choice.
 */
#include "keptFileDialog.h"

#include "prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

TypedNameFileDialog::TypedNameFileDialog(QWidget* parent) : QFileDialog(parent) {
    // accept looks for a line edit that only Qt's own dialog has.
    setOption(QFileDialog::DontUseNativeDialog);
}

void TypedNameFileDialog::accept() {
    quoted.reset();
    auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A missing edit gives an empty name and so Qt's own accept; past that branch nameEdit is not
    // null.
    const QString typed = nameEdit != nullptr ? nameEdit->text() : QString();
    // Without quotes Qt's own reading is the typed name.
    if (!typed.contains(QLatin1Char('"')) || fileMode() == QFileDialog::ExistingFiles) {
        QFileDialog::accept();
        return;
    }
    // With the folder /t shown and the default suffix orvik, Тест "7" becomes /t/Тест "7".orvik;
    // an absolute name keeps its own folder.
    QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
    if (QFileInfo(path).isDir()) {
        // A folder is entered, not chosen, and the dialog stays open.
        setDirectory(path);
        nameEdit->clear();
        return;
    }
    // The default suffix as Qt adds it: to a name without any dot.
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultSuffix();
    const QFileInfo chosen(path);
    // The same questions Qt's dialog asks about a name it has read, in its own words.
    if (fileMode() == QFileDialog::ExistingFile && !chosen.exists()) {
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                             "correct file name was given.")
                                 .arg(chosen.fileName()));
        return;
    }
    if (acceptMode() == QFileDialog::AcceptSave && chosen.exists() &&
        !testOption(QFileDialog::DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(chosen.fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    // Stored only once the checks have passed, so a refused name leaves no choice behind.
    quoted = path;
    // Qt's own accept would read the name as a list once more.
    QDialog::accept();
}

QString chosenFile(const QFileDialog& dialog) {
    if (const auto* typedName = qobject_cast<const TypedNameFileDialog*>(&dialog);
        typedName != nullptr && typedName->quotedChoice())
        return *typedName->quotedChoice();
    return dialog.selectedFiles().value(0);
}

KeptFileDialog::KeptFileDialog(QWidget* window, const QString& objectName,
                               QFileDialog::AcceptMode mode, SetUp setUp)
    : window(window), objectName(objectName), mode(mode), setUp(std::move(setUp)) {}

QFileDialog& KeptFileDialog::dialog() {
    // The QPointer turns null if the dialog is destroyed, and the next call makes a new one.
    if (made != nullptr)
        return *made;
    made = new TypedNameFileDialog(window);
    made->setObjectName(objectName);
    made->setAcceptMode(mode);
    made->setSizeGripEnabled(true);
    if (setUp)
        setUp(*made);
    return *made;
}

std::optional<QString> KeptFileDialog::choose(Prompts& prompts) {
    QFileDialog& fileDialog = dialog();
    std::optional<QString> path = prompts.chooseFile(fileDialog);
    if (path)
        fileDialog.selectFile(*path);
    return path;
}
