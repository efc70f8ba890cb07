// The *.orvik file type as the package installs it, read by Qt's MIME database (the same one
// file dialogs use). XDG_DATA_DIRS puts the unpacked package's share folder first.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

const QString orvikType = QStringLiteral("application/x-orvik-test");

std::string typeOfName(const QString& fileName) {
    return QMimeDatabase()
        .mimeTypeForFile(fileName, QMimeDatabase::MatchExtension)
        .name()
        .toStdString();
}

QString installedShare() {
    return QStringLiteral(ORVIK_INSTALLED_ROOT "/usr/share");
}

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale saved;
};

TEST(MimeType, TestFilesAreKnownByTheirExtension) {
    EXPECT_EQ(typeOfName(QStringLiteral("география.orvik")), orvikType.toStdString());
    EXPECT_EQ(typeOfName(QStringLiteral("ТЕСТ.ORVIK")), orvikType.toStdString());
}

// The magic is the signature as our writer shifts it: the sample tests, written by that writer,
// must be known by their content alone (a file saved without its extension, say).
TEST(MimeType, TestFilesOfOurWriterAreKnownByTheirContent) {
    const QDir examples(QStringLiteral(ORVIK_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.orvik")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << "no sample tests in " << examples.path().toStdString();
    for (const QString& name : files) {
        QFile file(examples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(QMimeDatabase().mimeTypeForData(file.readAll()).name().toStdString(),
                  orvikType.toStdString())
            << name.toStdString();
    }
}

TEST(MimeType, IsNamedInRussianAndEnglish) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(orvikType);
    ASSERT_TRUE(type.isValid());
    {
        LocaleGuard russian(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(type.comment().toStdString(), "Тест Orvik");
    }
    {
        LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(type.comment().toStdString(), "Orvik test");
    }
}

TEST(MimeType, ItsIconIsInstalledInEverySize) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(orvikType);
    ASSERT_TRUE(type.isValid());
    const QString icons = QDir(installedShare()).filePath(QStringLiteral("icons/hicolor"));
    const QStringList files = {
        QStringLiteral("scalable/mimetypes/%1.svg"), QStringLiteral("16x16/mimetypes/%1.png"),
        QStringLiteral("32x32/mimetypes/%1.png"), QStringLiteral("48x48/mimetypes/%1.png")};
    for (const QString& file : files) {
        const QString path = QDir(icons).filePath(file.arg(type.iconName()));
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

} // namespace

// Qt's MIME database reads the unpacked package's share folder first, and no user's own types;
// set here, before anything reads them, so that the program also runs by itself.
int main(int argc, char** argv) {
    qputenv("XDG_DATA_DIRS", QByteArrayLiteral(ORVIK_INSTALLED_ROOT "/usr/share:/usr/share"));
    qputenv("XDG_DATA_HOME", QByteArrayLiteral(ORVIK_NO_USER_DATA));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
