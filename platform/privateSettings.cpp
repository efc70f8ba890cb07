#include "privateSettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

void putSettingsIn(const QString& path) {
    // The native format is a file in that folder too, except on Windows, where it is the
    // registry and the setting below changes nothing for it.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, path);
}

} // namespace

// A folder inside the program's own file is one that no system can create: writes there fail.
PrivateSettingsFolder::PrivateSettingsFolder(QObject* parent)
    : QObject(parent),
      nowhere(QCoreApplication::applicationFilePath() + QStringLiteral("/settings")) {
    putSettingsIn(folder.isValid() ? folder.path() : nowhere);
}

PrivateSettingsFolder::~PrivateSettingsFolder() {
    putSettingsIn(nowhere);
}
