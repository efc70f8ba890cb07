#include "applicationSetup.h"

#include "noSettings.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <csignal>
#include <memory>

namespace {

void loadRussianTranslations(QApplication& app) {
    const QStringList folders = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            translator->setParent(&app);
            QCoreApplication::installTranslator(translator.release());
            return;
        }
    }
}

void substituteWindowsFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Arial")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

// Past the file-size limit (ulimit -f) a write must fail, so that the save fails with a message
// and the old file kept, rather than the signal ending the program with the edits unsaved.
void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace

void setUpApplication(QApplication& app, const QString& title) {
    // Before any dialog reads its state.
    keepNoSettings();
    // The name, not the display name: Qt appends a display name to every window caption.
    QCoreApplication::setApplicationName(title);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVIK_VERSION));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    loadRussianTranslations(app);
    substituteWindowsFonts();
    ignoreFileSizeSignal();
}
