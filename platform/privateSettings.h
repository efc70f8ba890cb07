#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

// The programs keep no settings, but Qt's own dialogs keep theirs in the user's configuration
// (the file dialog its history and last folder in QtProject.conf), where the next student on a
// shared computer would find them. While an object of this class lives, Qt's settings go to a
// private temporary folder instead, which goes with the object, everything in it included; from
// then on they cannot be written anywhere.
class PrivateSettingsFolder : public QObject {
    Q_OBJECT
public:
    explicit PrivateSettingsFolder(QObject* parent = nullptr);
    ~PrivateSettingsFolder() override;

private:
    QString nowhere;
    QTemporaryDir folder;
};
