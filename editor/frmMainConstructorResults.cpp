// "Собирать результаты" and "Результаты…": the folder beside the test in which the runner leaves
// one record per attempt, and the window that gathers them.

#include "frmMainConstructorUnit.h"
#include "frmResultsUnit.h"
#include "prompts.h"
#include "resultFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString resultsCaption = QStringLiteral("Результаты");
const QString errorCaption = QStringLiteral("Ошибка!");

} // namespace

// Whether results are collected is read from the disk alone: the folder's existence is the switch,
// and nothing about it is put into Test or marks the test as changed. mnuFileResultsClick looks
// for the same folder, through the same resultsFolderOf.
void TfrmMainConstructor::mnuFileCollectResultsClick() {
    if (Test.FileName.empty()) {
        // The folder's path is derived from the test's file name, so a test without one has to be
        // saved first. The save is tried only after a Yes; a refusal or an unsuccessful save ends
        // here, before the disk is touched.
        if (prompts.ask(this,
                        QStringLiteral("Результаты собираются в папку рядом с файлом теста, а у "
                                       "этого теста ещё нет файла. Сохранить тест?"),
                        resultsCaption) != Prompts::Answer::Yes ||
            !saveUnderChosenName()) {
            return;
        }
        setWindowTitle(BaseCaption);
    }
    const QString folder = resultsFolderOf(QString::fromStdString(Test.FileName));
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (info.isDir()) {
        prompts.inform(
            this, QStringLiteral("Результаты этого теста уже собираются в папку «%1».").arg(shown),
            resultsCaption);
        return;
    }
    // A link to a folder has already passed as a folder above. exists() follows links and is false
    // for one whose target is gone, so isSymLink() is needed to find the name taken in that case
    // too.
    if (info.exists() || info.isSymLink()) {
        prompts.error(this,
                      QStringLiteral("Не удалось создать папку «%1»: под этим именем уже есть "
                                     "файл.")
                          .arg(shown),
                      errorCaption);
        return;
    }
    if (!QDir().mkdir(folder)) {
        prompts.error(this,
                      QStringLiteral("Не удалось создать папку «%1». Проверьте, что в папку теста "
                                     "можно записывать.")
                          .arg(shown),
                      errorCaption);
        return;
    }
    prompts.inform(this,
                   QStringLiteral("Результаты теста будут собираться в папку «%1»: каждая "
                                  "попытка — отдельный файл. В классе тест и эта папка лежат в "
                                  "общей сетевой папке; ученикам нужно разрешить создавать в "
                                  "ней файлы, но не читать чужие.")
                       .arg(shown),
                   resultsCaption);
}

void TfrmMainConstructor::setUpResultsFolderDialog(QFileDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Папка результатов"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
}

// The test's own results folder is opened without asking if it exists; otherwise the user picks
// one. testFile stays empty for a picked folder, even when a test is open.
void TfrmMainConstructor::mnuFileResultsClick() {
    QString folder;
    QString testFile;
    const QString ownFolder =
        Test.FileName.empty() ? QString() : resultsFolderOf(QString::fromStdString(Test.FileName));
    if (!ownFolder.isEmpty() && QFileInfo(ownFolder).isDir()) {
        folder = ownFolder;
        testFile = QString::fromStdString(Test.FileName);
    } else {
        // Opens where the test is.
        if (!Test.FileName.empty()) {
            ResultsFolderDialog.dialog().setDirectory(
                QFileInfo(QString::fromStdString(Test.FileName)).absolutePath());
        }
        const std::optional<QString> chosen = ResultsFolderDialog.choose(prompts);
        // Cancelling leaves a results window that is already open as it was, since the old one is
        // closed only further down.
        if (!chosen) {
            return;
        }
        folder = *chosen;
    }
    // Closing also destroys the window, because of WA_DeleteOnClose below. ResultsWindow must
    // therefore read as null once the user has closed it, or close() would be called on a deleted
    // object.
    if (ResultsWindow) {
        ResultsWindow->close();
    }
    ResultsWindow = new TfrmResults(prompts, {folder}, testFile, this, fileSystem);
    ResultsWindow->setAttribute(Qt::WA_DeleteOnClose);
    // show() returns at once, so the window has to outlive this call and is created with new.
    ResultsWindow->show();
}
