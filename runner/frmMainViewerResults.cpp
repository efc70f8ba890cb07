// The record each attempt leaves when the test's results are collected: the student's name on
// the title page, the record written when the result is shown, and the questions that keep a
// result not yet written from being lost.

#include "attemptRecord.h"
#include "captions.h"
#include "frmMainViewerUnit.h"
#include "prompts.h"
#include "resultFolder.h"
#include "resultServer.h"
#include "testFileMessages.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

const QString cautionCaption = QStringLiteral("Осторожно");
const QString notSavedQuestion =
    QStringLiteral("Результат не сохранён. Попробовать сохранить его ещё раз?\r\n"
                   "Если ответить «Нет», результат будет потерян.");
const QString sendingText = QStringLiteral("Результат отправляется на сервер результатов…");
// Long enough for a busy school network, short enough for a student waiting at the screen.
constexpr int serverTimeoutSeconds = 10;

} // namespace

void TfrmMainViewer::collectResultsIn(const QString& folder) {
    namedResultsFolder = folder;
}

QString TfrmMainViewer::resultsFolder() const {
    if (Test.UnitCount == 0)
        return {};
    return namedResultsFolder.isEmpty() ? folderBesideTest : namedResultsFolder;
}

void TfrmMainViewer::sendResultsTo(const QString& service) {
    resultsService = service;
}

bool TfrmMainViewer::collectsResults() const {
    return Test.UnitCount > 0 && (!resultsService.isEmpty() || !resultsFolder().isEmpty());
}

// The file's hash is only taken when its attempts are recorded: a test of millions of questions
// opens without it otherwise.
void TfrmMainViewer::rememberLoadedFile(const std::string& bytes) {
    const QString path = QString::fromStdString(Test.FileName);
    testFileName = QFileInfo(path).fileName();
    folderBesideTest = resultsFolderBeside(path);
    testFileSha256 =
        collectsResults()
            ? sha256Hex(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))
            : QString();
}

// The name and class are asked on the title page of a test being taken, and "Следующий" and
// "Результат" wait for a name.
void TfrmMainViewer::showStudentFields() {
    const bool collects = collectsResults();
    pnlStudent->setVisible(collects && CurQuestion == 0 && !Finished);
    const bool named =
        !collects || (isValidStudentName(student.name) && isValidClassName(student.className));
    cmdNext->setEnabled(named);
    cmdDone->setEnabled(named);
}

void TfrmMainViewer::studentChanged() {
    student.name = edtStudentName->text();
    student.className = edtStudentClass->text();
    showStudentFields();
}

ResultRecord TfrmMainViewer::recordOfAttempt() const {
    ResultRecord record;
    record.attempt = newAttemptId();
    record.test.file = testFileName;
    record.test.sha256 = testFileSha256;
    record.test.number = QString::fromStdString(Test.Number);
    record.test.title = QString::fromStdString(Test.Title);
    record.student = {student.name.trimmed(), student.className.trimmed()};
    record.computer = {computerHostName(), loginName()};
    record.started = started;
    record.finished = QDateTime::currentDateTimeUtc();
    recordAnswers(record, Test, order);
    return record;
}

// One try; the same record (the same attempt, the same file name) on every try, so that it is
// never written twice. With a server, the server first; a record it does not take goes to the
// results folder, when there is one.
bool TfrmMainViewer::writeUnsavedRecord() {
    savedInFolderInstead = false;
    QString serverFailure;
    if (!resultsService.isEmpty() && sendUnsavedRecord(&serverFailure)) {
        unsavedRecord.reset();
        return true;
    }
    const QString folder = resultsFolder();
    if (folder.isEmpty()) {
        lastSaveFailure = serverFailure;
        return false;
    }
    if (const std::optional<SystemError> error =
            writeResultRecord(fileSystem, folder, *unsavedRecord)) {
        lastSaveFailure = serverFailure.isEmpty()
                              ? systemErrorText(*error)
                              : serverFailure + QLatin1Char('\n') +
                                    QStringLiteral("Не удалось записать результат и в папку "
                                                   "результатов: %1")
                                        .arg(systemErrorText(*error));
        return false;
    }
    savedInFolderInstead = !serverFailure.isEmpty();
    unsavedRecord.reset();
    return true;
}

// The submission, which can take up to its time-out, runs off the window's thread while a busy
// box shows; the window waits for it and takes no input meanwhile.
bool TfrmMainViewer::sendUnsavedRecord(QString* failure) {
    const ResultRecord record = *unsavedRecord;
    const QString service = resultsService;
    ResultSubmission sent;
    prompts.whileWorking(this, sendingText, [&sent, &record, &service] {
        sent = submitResultRecord(service, record, serverTimeoutSeconds);
    });
    if (sent.outcome != ResultSubmission::Outcome::Failed)
        return true;
    *failure = sent.error;
    return false;
}

// Says why the record was not written and tries again for as long as the student asks.
bool TfrmMainViewer::keepTryingToSave() {
    for (;;) {
        const Prompts::Message failure{
            QStringLiteral("Не удалось сохранить результат.\n%1").arg(lastSaveFailure),
            ErrorCaption, Prompts::Icon::Error, Prompts::Buttons::RetryCancel,
            Prompts::Answer::Retry};
        if (prompts.message(this, failure) != Prompts::Answer::Retry)
            return false;
        if (writeUnsavedRecord()) {
            showResult();
            return true;
        }
    }
}

// Before a restart, another test or closing: true when the caller may go on, the result written
// or given up by the student. Trying again is the default.
bool TfrmMainViewer::settleUnsavedResult() {
    switch (prompts.ask(this, withQtLineBreaks(notSavedQuestion), cautionCaption,
                        Prompts::Buttons::YesNoCancel, Prompts::Answer::Yes)) {
    case Prompts::Answer::Yes:
        if (writeUnsavedRecord()) {
            showResult();
            return true;
        }
        return keepTryingToSave();
    case Prompts::Answer::No:
        return true;
    default:
        return false;
    }
}
