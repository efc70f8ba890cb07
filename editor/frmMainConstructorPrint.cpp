#include "captions.h"
#include "clockRandom.h"
#include "frmMainConstructorUnit.h"
#include "paperCopy.h"
#include "printToFile.h"
#include "prompts.h"
#include "testFileMessages.h"
#include "testPrinter.h"
#include "testRun.h"
#include "wholeFileIo.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString printCaption = QStringLiteral("Печать");
const QString exportCaption = QStringLiteral("Экспорт в PDF");
const QString answerKeyQuestion =
    QStringLiteral("Добавить после теста ключ ответов?\n"
                   "Это те же страницы с отмеченными правильными ответами.");
const QString printFailed = QStringLiteral("Не удалось напечатать тест");
const QString exportFailed = QStringLiteral("Не удалось записать файл PDF");
const QString printingLabel = QStringLiteral("Печать теста…");
const QString writingPdfLabel = QStringLiteral("Запись файла PDF…");

} // namespace

std::optional<std::vector<PrintedSheet>> TfrmMainConstructor::chooseSheets(const QString& caption) {
    switch (prompts.ask(this, answerKeyQuestion, caption, Prompts::Buttons::YesNoCancel,
                        Prompts::Answer::No)) {
    case Prompts::Answer::Yes:
        return std::vector{PrintedSheet::Test, PrintedSheet::AnswerKey};
    case Prompts::Answer::No:
        return std::vector{PrintedSheet::Test};
    default:
        return std::nullopt;
    }
}

// The document's name for the printer (and the file a print to file proposes).
QString TfrmMainConstructor::paperName() const {
    if (!Test.Title.empty())
        return QString::fromStdString(Test.Title);
    if (!Test.FileName.empty())
        return QFileInfo(QString::fromStdString(Test.FileName)).completeBaseName();
    return QStringLiteral("Тест");
}

// A print to a file goes next to the test file (an unsaved test: the current folder), under a
// name that every file system takes.
QString TfrmMainConstructor::printFileProposal() const {
    const QString folder = Test.FileName.empty()
                               ? QDir::currentPath()
                               : QFileInfo(QString::fromStdString(Test.FileName)).absolutePath();
    return QDir(folder).filePath(portableFileName(paperName()) + QStringLiteral(".pdf"));
}

void TfrmMainConstructor::mnuFilePrintClick() {
    const std::optional<std::vector<PrintedSheet>> sheets = chooseSheets(printCaption);
    if (!sheets)
        return;
    QPrinter printer(QPrinter::HighResolution);
    setUpPaper(printer);
    printer.setDocName(paperName());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Pages are laid out whole; a page range or a selection is not offered.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    proposePrintFile(dialog, printFileProposal(), prompts);
    if (!prompts.runDialog(dialog))
        return;
    // Qt's own print to a file would empty the old file first and hide a failed write.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        savePdf(printer.outputFileName(), *sheets, printer.pageLayout(), printCaption, printFailed);
        return;
    }
    const clsTestCase paper = paperTest();
    std::unique_ptr<LongWork> work =
        prompts.startLongWork(this, {printingLabel, printCaption, printingSteps(paper, *sheets)});
    const bool printed = printTest(paper, *sheets, printer, work.get());
    const bool stopped = work->stopped();
    work.reset();
    // A stopped job is the user's choice, not a failure.
    if (!printed && !stopped)
        prompts.error(this, printFailed, ErrorCaption);
}

void TfrmMainConstructor::mnuFileExportPdfClick() {
    const std::optional<std::vector<PrintedSheet>> sheets = chooseSheets(exportCaption);
    if (!sheets)
        return;
    const std::optional<QString> path = PdfDialog.choose(prompts);
    if (!path)
        return;
    savePdf(*path, *sheets, std::nullopt, exportCaption, exportFailed);
}

void TfrmMainConstructor::savePdf(const QString& path, const std::vector<PrintedSheet>& sheets,
                                  const std::optional<QPageLayout>& layout, const QString& caption,
                                  const QString& failure) {
    const clsTestCase paper = paperTest();
    std::unique_ptr<LongWork> work =
        prompts.startLongWork(this, {writingPdfLabel, caption, printingSteps(paper, sheets)});
    const std::optional<QByteArray> pdf = pdfOf(paper, sheets, layout, *work);
    const bool stopped = work->stopped();
    work.reset();
    // The pages are only in memory so far: a stopped PDF leaves the old file as it was.
    if (stopped)
        return;
    if (!pdf) {
        prompts.error(this, failure, ErrorCaption);
        return;
    }
    // Written through the test file's own road: the old file stays whole until the new one is
    // complete, and a refusal comes with the system's reason.
    if (const std::optional<SystemError> error = writeWholeFile(
            fileSystem, QDir::toNativeSeparators(path).toStdString(),
            std::string_view(pdf->constData(), static_cast<std::size_t>(pdf->size()))))
        prompts.error(this, failure + QLatin1Char('\n') + systemErrorText(*error), ErrorCaption);
}

std::optional<QByteArray> TfrmMainConstructor::pdfOf(const clsTestCase& paper,
                                                     const std::vector<PrintedSheet>& sheets,
                                                     const std::optional<QPageLayout>& layout,
                                                     LongWork& work) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The document is complete once its painter has ended, inside printTest.
        QPdfWriter writer(&buffer);
        setUpPaper(writer);
        if (layout)
            writer.setPageLayout(*layout);
        writer.setTitle(paperName());
        writer.setCreator(AppCaption);
        if (!printTest(paper, sheets, writer, &work))
            return std::nullopt;
    }
    return bytes;
}

// The first time it proposes the test file's name with the PDF extension.
void TfrmMainConstructor::setUpPdfDialog(QFileDialog& dialog) const {
    dialog.setNameFilters({QStringLiteral("Файлы PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo testFile(QString::fromStdString(Test.FileName));
    if (!Test.FileName.empty())
        dialog.selectFile(
            testFile.dir().filePath(testFile.completeBaseName() + QStringLiteral(".pdf")));
}

// One random order, when the test asks for it, for everything printed at once.
clsTestCase TfrmMainConstructor::paperTest() const {
    clsTestCase paper = paperCopy(Test);
    ShuffleTest(paper, clockSeededDraw());
    return paper;
}
