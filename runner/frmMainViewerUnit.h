#pragma once

#include "fileSystem.h"
#include "mainUnit.h"
#include "resultRecord.h"
#include "testFileDialog.h"
#include "testRun.h"

#include <QDateTime>
#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <vector>

class AnswerBox;
class Prompts;
class QAction;
class QCheckBox;
class QCloseEvent;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// The runner's main window: a title page, one page per question with a check box for each answer
// variant, and the test commands (open, restart, result). The test taker's ticks are kept in the
// variants' Checked; Right holds the right answers.
class TfrmMainViewer : public QMainWindow {
    Q_OBJECT
public:
    // Every message box and the file dialog go through `prompts`; tests and result records are
    // read and written through `fileSystem`.
    explicit TfrmMainViewer(Prompts& prompts, FileSystem& fileSystem = systemFileSystem(),
                            QWidget* parent = nullptr);
    ~TfrmMainViewer() override;

    static constexpr const char* AppCaption = "Orvik";

    // Read access for the program's tests and benchmarks.
    const clsTestCase& test() const { return Test; }
    std::int32_t currentQuestion() const { return CurQuestion; }
    bool finished() const { return Finished; }

    // Opens a test file as "Открыть" does once a file is chosen, after the same question when a
    // test is loaded: for a file named on the command line or dropped on the window.
    void openFile(const QString& path);

    // Every test opened from now on records its attempts in folder (--results), rather than in
    // the folder beside the test.
    void collectResultsIn(const QString& folder);
    // Every attempt from now on is sent to the results server of this libpq service name
    // (--results-service); a results folder, when there is one, takes what the server does not.
    void sendResultsTo(const QString& service);
    // Where the loaded test's attempts are recorded; empty when they are not.
    QString resultsFolder() const;
    // The last attempt's record could not be written yet.
    bool resultUnsaved() const { return unsavedRecord.has_value(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window set-up (frmMainViewerLayout.cpp).
    void createControls();
    void createMenu();
    void createPanels();
    void createButtons();
    QFrame* createAnswerPanel();
    QWidget* createStudentPanel(QWidget* parent);

    // Start-up, the pages and the test commands (frmMainViewerUnit.cpp).
    void FormCreate();
    void FormResize();
    void ShowPage();
    void fillPage();
    void ClearAnswerBoxes();

    void cmdPrevClick();
    void cmdNextClick();
    void cmdDoneClick();
    void AnswerBoxClick();
    void lblEggDblClick();
    void mnuTestNewClick();
    void mnuTestOpenClick();
    void mnuTestExitClick();
    void FormClose(QCloseEvent* event);

    void addAnswerBox(int k, const clsTestVariant& variant);
    void placeAnswerBoxes();
    int placeAnswerBoxes(int panelWidth);
    bool moveAnswerFocus(const QObject* box, int step);
    void openChosenFile(const QString& path);
    bool loadChosenFile(const QString& path);
    void startTest();
    void setButtonsVisible(bool prev, bool done, bool next);
    bool mayLeaveAttempt(const QString& question);
    void showResult();

    // The record of each attempt (frmMainViewerResults.cpp).
    bool collectsResults() const;
    void showStudentFields();
    void studentChanged();
    void rememberLoadedFile(const std::string& bytes);
    ResultRecord recordOfAttempt() const;
    bool writeUnsavedRecord();
    bool sendUnsavedRecord(QString* failure);
    bool keepTryingToSave();
    bool settleUnsavedResult();

    Prompts& prompts;
    FileSystem& fileSystem;

    // CurQuestion 0 is the title page, 1 .. Test.UnitCount the questions.
    clsTestCase Test;
    std::int32_t CurQuestion = 0;
    bool Finished = false;
    // Where the questions and variants on screen stand in the file.
    ShownOrder order;

    // Results: the folder named on the command line wins over the one beside the test.
    QString namedResultsFolder;
    QString resultsService; // empty: no results server
    QString folderBesideTest;
    QString testFileName;   // without its folder
    QString testFileSha256; // of the bytes the test was read from
    QDateTime started;
    ResultRecord::Student student; // as typed
    std::optional<ResultRecord> unsavedRecord;
    bool savedInFolderInstead = false; // the server did not take the last record: the folder did
    QString lastSaveFailure;           // why the last record is unsaved, in Russian

    QFrame* pnlTop = nullptr;
    QPlainTextEdit* Question = nullptr;
    QScrollArea* scrMiddle = nullptr;    // scrolls pnlMiddle when its boxes do not fit
    QFrame* pnlMiddle = nullptr;         // the answer boxes and nothing else, made anew per page
    std::vector<AnswerBox*> answerBoxes; // pnlMiddle's boxes, in the order of the variants
    QWidget* pnlStudent = nullptr;       // the student's name and class, on the title page
    QLabel* lblStudentName = nullptr;
    QLineEdit* edtStudentName = nullptr;
    QLabel* lblStudentClass = nullptr;
    QLineEdit* edtStudentClass = nullptr;
    QFrame* pnlBottom = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdNext = nullptr;
    QLabel* lblEgg = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mnuTest = nullptr;
    QAction* mnuTestNew = nullptr;
    QAction* mnuTestOpen = nullptr;
    QAction* mnuTestExit = nullptr;
    TestFileDialog OpenDialog{this, QStringLiteral("OpenDialog"), QFileDialog::AcceptOpen,
                              QStringLiteral("Файлы Orvik")};
};
