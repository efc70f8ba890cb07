#include "noSettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

void keepNoSettings() {
    // Inside the program's own file: a folder can be made there on no system.
    const QString nowhere = QCoreApplication::applicationFilePath() + QStringLiteral("/settings");
    // The native format is a file in that folder too, except on Windows, where it is the
    // registry and the setting below changes nothing for it.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}
