#include "noSettings.h"

#include "applicationSetup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// An empty home folder with every XDG folder of the user in it, for as long as the object lives,
// and Qt's settings where Qt puts them for that home (Qt reads the place once per process, and
// the test program's own start-up has moved it).
class EmptyHome {
public:
    EmptyHome() {
        for (const char* variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
        qputenv("HOME", home.path().toUtf8());
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope,
                               qEnvironmentVariable("XDG_CONFIG_HOME"));
    }

    // Everything written under the home folder, one path a line.
    std::string written() const {
        QStringList files;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files.join(QLatin1Char('\n')).toStdString();
    }

    QString path() const { return home.path(); }

private:
    QTemporaryDir home;
};

// The file dialog as a test taker uses it: a folder entered, a file chosen, the dialog closed.
void useAFileDialog(const QString& folder) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("тест.orvik"));
    static_cast<QDialog&>(dialog).accept();
}

TEST(NoSettings, AfterTheApplicationSetUpQtsFileDialogWritesNothingIntoTheUsersFolders) {
    const EmptyHome home;
    setUpApplication(*qApp, QStringLiteral("Orvik"));
    useAFileDialog(home.path());
    EXPECT_EQ(home.written(), "");
}

// What the dialog reads when it is made is what QSettings finds (its folders of this process are
// another matter: Qt keeps the last one for the process, whatever the settings).
TEST(NoSettings, NoDialogStateOfAnotherSessionIsReadAndNoneCanBeStored) {
    const EmptyHome home;
    const QString earlierFolder = QDir(home.path()).filePath(QStringLiteral("ученик"));
    ASSERT_TRUE(QDir().mkpath(earlierFolder));
    // An earlier student's session, in a program that keeps Qt's settings.
    useAFileDialog(earlierFolder);
    const std::string leftByEarlier = home.written();
    ASSERT_NE(leftByEarlier, "");

    keepNoSettings();
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_EQ(settings.allKeys(), QStringList());
    settings.setValue(QStringLiteral("FileDialog/history"), QStringList{home.path()});
    settings.sync();
    EXPECT_EQ(settings.status(), QSettings::AccessError);
    EXPECT_FALSE(QFileInfo::exists(settings.fileName()));
    EXPECT_EQ(home.written(), leftByEarlier);
}

} // namespace
