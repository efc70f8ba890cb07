#include "printToFile.h"

#include "keptFileDialog.h"
#include "prompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>

QString portableFileName(const QString& documentName) {
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    QString name = documentName;
    for (QChar& character : name) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7F ||
            refused.contains(character))
            character = QLatin1Char('_');
    }
    return name;
}

// The parts of Qt's print dialog used here are found by the names Qt gives them; where one is
// missing, the dialog stays as Qt makes it.
void proposePrintFile(QPrintDialog& dialog, const QString& path, Prompts& prompts) {
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName == nullptr)
        return;
    fileName->setText(path);
    auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    if (browse == nullptr)
        return;
    // Qt's own "..." runs a file dialog of its own, past the prompts, that reads a name typed
    // with quotes as a list of names.
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, [&dialog, fileName, &prompts] {
        TypedNameFileDialog chooser(&dialog);
        chooser.setObjectName(QStringLiteral("PrintFileDialog"));
        chooser.setWindowTitle(QPrintDialog::tr("Print To File ..."));
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        // As Qt's own: the print dialog's file is written over without a question.
        chooser.setOption(QFileDialog::DontConfirmOverwrite);
        chooser.selectFile(fileName->text());
        const std::optional<QString> chosen = prompts.chooseFile(chooser);
        if (!chosen)
            return;
        fileName->setText(*chosen);
        // The last printer of the list is the PDF file.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
    });
}
