#pragma once

#include "fileSystem.h"
#include "keptFileDialog.h"
#include "mainUnit.h"
#include "testFileDialog.h"
#include "testPrinter.h"

#include <QByteArray>
#include <QFileDialog>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class AnswerListView;
class AnswersModel;
class LongWork;
class Prompts;
class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class TfrmResults;

// The editor's main window: the test being edited, the question on display, its text and its
// answer variants, and the file commands. Every dialog goes through the prompts it is given.
class TfrmMainConstructor : public QWidget {
    Q_OBJECT
public:
    // Every file the window reads or writes goes through `fileSystem`.
    explicit TfrmMainConstructor(Prompts& prompts, FileSystem& fileSystem = systemFileSystem(),
                                 QWidget* parent = nullptr);
    ~TfrmMainConstructor() override;

    static inline const QString AppCaption = QStringLiteral("Orvik конструктор");

    // Read access for the program's tests and benchmarks.
    const clsTestCase& test() const { return Test; }
    int currentQuestion() const { return CurQuestion; }

    // Opens a test file as "Открыть" does once a file is chosen, after the same unsaved-changes
    // question: for a file named on the command line or dropped on the window.
    void openFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window set-up (frmMainConstructorLayout.cpp).
    void createControls();
    void createQuestionPanel();
    void createAnswersPanel();
    void createFileMenu();
    QToolBar* createToolBar(QWidget* parent, const QString& name, const QString& hint);
    QToolButton* addToolButton(QToolBar* toolBar, const QString& name, const QString& caption,
                               const QString& hint, int image, void (TfrmMainConstructor::*click)(),
                               const QKeySequence& keys);
    void addSeparator(QToolBar* toolBar);

    // Start-up, the view and the question and answer commands (frmMainConstructorUnit.cpp).
    void FormCreate();
    void RefreshView();
    void btnQFileClick();
    void btnQAddClick();
    void btnQRemoveClick();
    void btnQPrevClick();
    void btnQNextClick();
    void btnQParamClick();
    void QuestionChange();
    void btnAAddClick();
    void btnARemoveClick();
    void AnswersDblClick();
    void AnswersSelectItem();
    void AnswersExit();

    clsTestUnit& currentUnit();
    int selectedAnswer() const;
    void keepCurrentAnswer();
    void selectCurrentAnswer();
    bool isChanged() const;
    void markChanged();
    void markUnchanged();

    // The file commands and closing (frmMainConstructorFile.cpp).
    void mnuFileNewClick();
    void mnuFileOpenClick();
    void mnuFileSaveClick();
    void mnuFileSaveAsClick();
    void mnuFileExitClick();
    void FormClose(QCloseEvent* event);
    void openChosenFile(const QString& path);

    // Printing and the PDF export (frmMainConstructorPrint.cpp).
    void mnuFilePrintClick();
    void mnuFileExportPdfClick();
    std::optional<std::vector<PrintedSheet>> chooseSheets(const QString& caption);
    clsTestCase paperTest() const;
    // Writes the pages as a PDF file, on the paper of the layout given (else the default paper),
    // showing the progress under caption; a failure shows the failure text and why. Stopped,
    // it writes nothing.
    void savePdf(const QString& path, const std::vector<PrintedSheet>& sheets,
                 const std::optional<QPageLayout>& layout, const QString& caption,
                 const QString& failure);
    // The PDF's bytes, or nothing when the pages could not be laid out or work was stopped.
    std::optional<QByteArray> pdfOf(const clsTestCase& paper,
                                    const std::vector<PrintedSheet>& sheets,
                                    const std::optional<QPageLayout>& layout, LongWork& work) const;
    QString paperName() const;
    QString printFileProposal() const;
    void setUpPdfDialog(QFileDialog& dialog) const;

    bool settleUnsavedChanges();
    bool chooseFileName();
    bool saveUnderChosenName();
    // False when the test is not saved; replacedAnyway tells whether its file was replaced all
    // the same (only the folder's flush failed).
    bool saveTest(bool* replacedAnyway = nullptr);
    bool loadTest();
    void setFileName(const QString& path);

    // Import and export in the formats of learning platforms (frmMainConstructorExchange.cpp).
    void mnuFileImportClick();
    void mnuFileExportClick();
    static void setUpImportDialog(QFileDialog& dialog);
    static void setUpExportDialog(QFileDialog& dialog);

    // Collecting and looking at the results of attempts (frmMainConstructorResults.cpp).
    void mnuFileCollectResultsClick();
    void mnuFileResultsClick();
    void mnuFileServerResultsClick();
    static void setUpResultsFolderDialog(QFileDialog& dialog);

    Prompts& prompts;
    FileSystem& fileSystem;

    clsTestCase Test;
    int CurQuestion = 0;
    bool Updating = false;
    // Unsaved changes since the test was created, opened or saved; the caption's " *" shows it.
    bool Changed = false;
    QString BaseCaption;

    QList<QIcon> ImageList;
    QFrame* pnlQuestion = nullptr;
    QFrame* pnlQuestionTop = nullptr;
    QFrame* pnlQuestionTopLeft = nullptr;
    QToolBar* tbrQuestion = nullptr;
    QToolButton* btnQFile = nullptr;
    QToolButton* btnQAdd = nullptr;
    QToolButton* btnQRemove = nullptr;
    QToolButton* btnQPrev = nullptr;
    QToolButton* btnQNext = nullptr;
    QToolButton* btnQParam = nullptr;
    QFrame* pnlQuestionTopRight = nullptr;
    QLabel* lblInfo = nullptr;
    QPlainTextEdit* Question = nullptr;
    QFrame* pnlAnswers = nullptr;
    QToolBar* tbrAnswers = nullptr;
    QToolButton* btnAAdd = nullptr;
    QToolButton* btnARemove = nullptr;
    AnswersModel* answersModel = nullptr;
    AnswerListView* Answers = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExportPdf = nullptr;
    QAction* mnuFileCollectResults = nullptr;
    QAction* mnuFileResults = nullptr;
    QAction* mnuFileServerResults = nullptr;
    QAction* mnuFileExit = nullptr;
    TestFileDialog SaveDialog{this, QStringLiteral("SaveDialog"), QFileDialog::AcceptSave,
                              QStringLiteral("Orvik файлы")};
    TestFileDialog OpenDialog{this, QStringLiteral("OpenDialog"), QFileDialog::AcceptOpen,
                              QStringLiteral("Orvik файлы")};
    KeptFileDialog ImportDialog{this, QStringLiteral("ImportDialog"), QFileDialog::AcceptOpen,
                                &TfrmMainConstructor::setUpImportDialog};
    KeptFileDialog ExportDialog{this, QStringLiteral("ExportDialog"), QFileDialog::AcceptSave,
                                &TfrmMainConstructor::setUpExportDialog};
    KeptFileDialog PdfDialog{this, QStringLiteral("PdfDialog"), QFileDialog::AcceptSave,
                             [this](QFileDialog& dialog) { setUpPdfDialog(dialog); }};
    KeptFileDialog ResultsFolderDialog{this, QStringLiteral("ResultsFolderDialog"),
                                       QFileDialog::AcceptOpen,
                                       &TfrmMainConstructor::setUpResultsFolderDialog};
    QPointer<TfrmResults> ResultsWindow;
};
