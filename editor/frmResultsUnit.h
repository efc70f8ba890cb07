#pragma once

#include "fileSystem.h"
#include "keptFileDialog.h"
#include "resultStatistics.h"
#include "resultsGathering.h"
#include "resultsTables.h"
#include "testVersionFile.h"

#include <QFileSystemWatcher>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

class BarChart;
class Prompts;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QStringListModel;
class QTableView;
class ResultsTableModel;

// The results window: the attempts at a test gathered from its results folders, the questions'
// statistics, a histogram of the scores and the facility of each question, and the tables saved
// as CSV or XLSX. Records that arrive while it is open are added: the folders are watched, and
// gathered again every few seconds where the file system sends no news (network shares).
class TfrmResults : public QWidget {
    Q_OBJECT
public:
    // testFile: the test the results are about (only its version counts, its texts are shown);
    // empty for a folder chosen by itself, whose every version can be looked at.
    TfrmResults(Prompts& prompts, const QStringList& folders, const QString& testFile,
                QWidget* parent = nullptr, FileSystem& fileSystem = systemFileSystem());

    static inline const QString Caption = QStringLiteral("Результаты");
    // How often the folders are gathered again without news from the file system.
    static constexpr int kRescanInterval = 3000;

    const QStringList& folders() const { return watchedFolders; }
    const TestStatistics& statistics() const { return current; }

    // Reads what is new in the folders and shows it.
    void rescan();

private:
    void createControls();
    void showChosenVersion();
    void chooseVersion(int index);
    void saveAttemptsCsv();
    void saveQuestionsCsv();
    void saveXlsx();
    std::optional<QString> chooseOutput(const QString& filter, const QString& suffix,
                                        const QString& name);
    void setUpSaveTableDialog(QFileDialog& dialog) const;
    void showFailure(const QString& text);
    QString versionCaption(const TestVersion& version) const;

    Prompts& prompts;
    FileSystem& fileSystem;
    QStringList watchedFolders;
    QString testFile;
    std::optional<TestVersionFile> test;
    QString testProblem;

    ResultsGatherer gatherer;
    std::vector<TestVersion> versions;
    QString chosenVersion; // its sha256
    TestStatistics current;
    ResultsTable questionsExported; // the questions table as it is saved, without the ticks
    QStringList ownMessages;
    QSet<QString> misfitsReported;
    bool shownOnce = false;
    QString fittedVersion;

    QFileSystemWatcher watcher;
    QTimer rescanTimer;
    QTimer soonTimer; // a burst of arrivals makes one gather

    QLabel* lblTest = nullptr;
    QComboBox* cmbVersion = nullptr;
    QLabel* lblFigures = nullptr;
    QTableView* tblAttempts = nullptr;
    QTableView* tblQuestions = nullptr;
    ResultsTableModel* attemptsModel = nullptr;
    ResultsTableModel* questionsModel = nullptr;
    QSortFilterProxyModel* attemptsSorted = nullptr;
    QSortFilterProxyModel* questionsSorted = nullptr;
    BarChart* chtScores = nullptr;
    BarChart* chtFacility = nullptr;
    QListView* lstMessages = nullptr;
    QStringListModel* messagesModel = nullptr;
    QPushButton* btnAttemptsCsv = nullptr;
    QPushButton* btnQuestionsCsv = nullptr;
    QPushButton* btnXlsx = nullptr;
    QLabel* lblSaved = nullptr;
    KeptFileDialog SaveTableDialog{this, QStringLiteral("SaveTableDialog"), QFileDialog::AcceptSave,
                                   [this](QFileDialog& dialog) { setUpSaveTableDialog(dialog); }};
};
