// "Импорт…" and "Экспорт…": tests to and from the formats of learning platforms.

#include "answerListView.h"
#include "captions.h"
#include "exchange.h"
#include "frmMainConstructorUnit.h"
#include "longWork.h"
#include "messageReport.h"
#include "prompts.h"
#include "sourceText.h"
#include "testFile.h"
#include "testFileMessages.h"
#include "wholeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Titles the file dialog, the progress of the work and the message about its result; failures use
// ErrorCaption instead.
const QString importCaption = QStringLiteral("Импорт");
const QString exportCaption = QStringLiteral("Экспорт");

// Ties a format to its line in the file dialog. The dialog reports the user's choice as text only,
// so filterNamed finds the format again by comparing the whole filter: within one array the
// filters must differ, and an edited text needs no change elsewhere.
struct FormatFilter {
    ExchangeFormat format;
    const char* filter;
    const char* suffix;
};

// One filter a format.
constexpr std::array<FormatFilter, 4> kImportFilters = {{
    {ExchangeFormat::Gift, "GIFT (*.gift *.txt)", "gift"},
    {ExchangeFormat::MoodleXml, "Moodle XML (*.xml)", "xml"},
    {ExchangeFormat::Aiken, "Aiken (*.txt)", "txt"},
    {ExchangeFormat::Qti, "IMS QTI 2.1 и 3.0, пакет или вопрос (*.zip *.xml)", "zip"},
}};
// The first entry also gives the export dialog its initial default suffix, so GIFT should stay in
// front unless that default is to change as well.
constexpr std::array<FormatFilter, 4> kExportFilters = {{
    {ExchangeFormat::Gift, "GIFT (*.gift)", "gift"},
    {ExchangeFormat::MoodleXml, "Moodle XML (*.xml)", "xml"},
    {ExchangeFormat::Aiken, "Aiken (*.txt)", "txt"},
    {ExchangeFormat::Qti, "IMS QTI 2.1, пакет (*.zip)", "zip"},
}};
// These two leave the format to the file's name and content.
const QString anyFormatFilter =
    QStringLiteral("Все поддерживаемые форматы (*.gift *.xml *.txt *.zip)");
const QString allFilesFilter = QStringLiteral("Все файлы (*)");

// An import or export says how far it has got in its own units: shown as a thousandth each.
constexpr std::int64_t kExchangeSteps = 1000;

// The returned function keeps a reference to the work, so it must not be called after the LongWork
// is destroyed. Its result passes on whether to continue.
ExchangeProgress progressOf(LongWork& work) {
    return [&work](std::size_t done, std::size_t total) {
        // A total of 0 counts as no progress instead of dividing by zero. With 3 of 8 done the
        // part is 0.375, step 375; a done beyond the total stays at step 1000.
        const double part = total == 0 ? 0.0 : static_cast<double>(done) / total;
        return work.advance(static_cast<std::int64_t>(std::min(part, 1.0) * kExchangeSteps));
    };
}

template <std::size_t N>
const FormatFilter* filterNamed(const std::array<FormatFilter, N>& filters, const QString& name) {
    // Null means that the name stands for no single format, as with the two catch-all filters;
    // callers then decide by the file itself or by a default.
    for (const FormatFilter& filter : filters) {
        if (name == QString::fromUtf8(filter.filter))
            return &filter;
    }
    return nullptr;
}

QString detailsOf(const std::vector<ExchangeMessage>& messages, const UnkeptMessages& unkept) {
    QStringList lines;
    for (const std::string& line : reportLines(messages, unkept))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

QString countsOf(const std::vector<ExchangeMessage>& messages, const UnkeptMessages& unkept) {
    const MessageCounts counts = countMessages(messages, unkept);
    return QStringLiteral("Пропущено: %1, предупреждений: %2, замечаний: %3. Список с местами в "
                          "файле — в подробностях.")
        .arg(counts.skipped)
        .arg(counts.warnings)
        .arg(counts.notices);
}

} // namespace

void TfrmMainConstructor::setUpImportDialog(QFileDialog& dialog) {
    dialog.setWindowTitle(importCaption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The filter for any supported format comes first, so a dialog left as it is lets the format
    // be guessed.
    QStringList filters{anyFormatFilter};
    for (const FormatFilter& filter : kImportFilters)
        filters << QString::fromUtf8(filter.filter);
    filters << allFilesFilter;
    dialog.setNameFilters(filters);
}

void TfrmMainConstructor::setUpExportDialog(QFileDialog& dialog) {
    dialog.setWindowTitle(exportCaption);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FormatFilter& filter : kExportFilters)
        filters << QString::fromUtf8(filter.filter);
    dialog.setNameFilters(filters);
    // The name typed without an extension gets the chosen format's.
    dialog.setDefaultSuffix(QString::fromUtf8(kExportFilters.front().suffix));
    // The suffix follows the filter: choosing Aiken makes a bare "quiz" into "quiz.txt". The
    // dialog is both sender and context, so the connection ends with the dialog that the lambda
    // refers to.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& name) {
        if (const FormatFilter* filter = filterNamed(kExportFilters, name))
            dialog.setDefaultSuffix(QString::fromUtf8(filter->suffix));
    });
}

void TfrmMainConstructor::mnuFileImportClick() {
    // Asked before the file is chosen, since a successful import replaces the test on display. Up
    // to the move into Test, every return below leaves that test as it was.
    if (!settleUnsavedChanges())
        return;
    const std::optional<QString> path = ImportDialog.choose(prompts);
    if (!path)
        return;
    const std::string fileName = QDir::toNativeSeparators(*path).toStdString();
    std::string bytes;
    std::optional<SystemError> readError;
    // Only Read goes on with the bytes; a file over kMaxImportSize is turned down before any
    // parsing, with its own message.
    switch (readInputFile(fileSystem, fileName, kMaxImportSize, bytes, readError)) {
    case InputRead::Read:
        break;
    case InputRead::CannotRead:
        prompts.error(this,
                      QStringLiteral("Не удалось открыть файл") +
                          (readError ? QLatin1Char('\n') + systemErrorText(*readError) : QString()),
                      ErrorCaption);
        return;
    case InputRead::TooLarge:
        prompts.error(this, QString::fromUtf8(kTooLargeImportMessage), ErrorCaption);
        return;
    }
    std::optional<ExchangeFormat> format;
    // A format picked by the user overrules what the name or content suggests. Only the catch-all
    // filters lead to a guess, and a failed guess asks the user to pick a format.
    if (const FormatFilter* filter =
            filterNamed(kImportFilters, ImportDialog.dialog().selectedNameFilter())) {
        format = filter->format;
    } else {
        const FormatGuess guess = guessInputFormat(fileName, bytes);
        if (!guess.format) {
            prompts.error(this,
                          QStringLiteral("Не удалось импортировать файл: ") +
                              QString::fromStdString(guess.uncertainty) +
                              QStringLiteral("; выберите формат в списке типов файлов."),
                          ErrorCaption);
            return;
        }
        format = guess.format;
    }

    // The lambda limits the life of the LongWork: it is destroyed as soon as importTest returns,
    // so the progress is gone before a message about the result appears.
    ImportResult result = [&] {
        const std::unique_ptr<LongWork> work = prompts.startLongWork(
            this, {QStringLiteral("Импорт вопросов…"), importCaption, kExchangeSteps});
        return importTest(*format, bytes, progressOf(*work));
    }();
    // The user stopped the work and knows it, so nothing is said and the old test stays.
    if (result.cancelled)
        return;
    if (!result.test) {
        prompts.message(this,
                        {QStringLiteral("Не удалось импортировать файл.\n") +
                             QString::fromStdString(result.failure),
                         ErrorCaption, Prompts::Icon::Error, Prompts::Buttons::Ok,
                         Prompts::Answer::Ok, detailsOf(result.messages, result.unkeptMessages)});
        return;
    }
    // Checked before the move into Test, so that a test too long to be listed does not displace
    // the one on display.
    if (!AnswerListView::hasRoomFor(*result.test)) {
        prompts.message(this,
                        {QStringLiteral("Не удалось импортировать файл.\n") +
                             QString::fromUtf8(kOutOfMemoryMessage),
                         ErrorCaption, Prompts::Icon::Error, Prompts::Buttons::Ok,
                         Prompts::Answer::Ok, detailsOf(result.messages, result.unkeptMessages)});
        return;
    }
    // A new, unsaved test: no file name, marked as changed.
    Test = std::move(*result.test);
    // Questions are numbered from 1; 0 means that none is shown. Set before RefreshView, as the
    // old number may lie beyond the new test.
    CurQuestion = Test.UnitCount > 0 ? 1 : 0;
    RefreshView();
    // The name is stored in Test itself, so it is cleared after the move, which would otherwise
    // bring in the imported test's own.
    setFileName({});
    markChanged();
    // An import without messages shows no dialog: the questions appearing in the window are the
    // answer.
    if (!result.messages.empty()) {
        QString text = QStringLiteral("Импортировано вопросов: %1.\n").arg(Test.UnitCount);
        // Said on its own line as well, since Save will refuse such a test.
        const std::uint64_t size = testFileSize(Test);
        // An oversized test is still imported and can be edited down; the message only adds the
        // line and takes a warning icon.
        const bool tooLarge = size > kMaxTestFileSize;
        if (tooLarge)
            text += QString::fromStdString(tooLargeToSaveText(size)) + QLatin1Char('\n');
        prompts.message(this,
                        {text + countsOf(result.messages, result.unkeptMessages), importCaption,
                         tooLarge ? Prompts::Icon::Warning : Prompts::Icon::Information,
                         Prompts::Buttons::Ok, Prompts::Answer::Ok,
                         detailsOf(result.messages, result.unkeptMessages)});
    }
}

void TfrmMainConstructor::mnuFileExportClick() {
    // Export writes the test as it stands in memory, unsaved changes included. It leaves the file
    // name and the changed mark alone, so it does not count as a save and closing may still ask
    // for one.
    const std::optional<QString> path = ExportDialog.choose(prompts);
    if (!path)
        return;
    // An extension typed that names a format decides; otherwise (none, or .txt: GIFT or Aiken)
    // the chosen filter does.
    const FormatFilter* filter =
        filterNamed(kExportFilters, ExportDialog.dialog().selectedNameFilter());
    ExchangeFormat format = filter != nullptr ? filter->format : ExchangeFormat::Gift;
    // The program's own format is not among the export filters, so a name that suggests it does
    // not count and the filter's format is kept.
    if (const FormatGuess guess = guessOutputFormat(path->toStdString());
        guess.format && *guess.format != ExchangeFormat::Orvik)
        format = *guess.format;
    // As in the import, the progress ends with the lambda, before a message can open.
    const ExportResult result = [&] {
        const std::unique_ptr<LongWork> work = prompts.startLongWork(
            this, {QStringLiteral("Экспорт теста…"), exportCaption, kExchangeSteps});
        return exportTestToFile(format, Test, fileSystem,
                                QDir::toNativeSeparators(*path).toStdString(), progressOf(*work));
    }();
    if (result.cancelled)
        return;
    // A failed write and a test that could not be converted are told apart: the first shows the
    // system's error, the second the exporter's reason and its message list.
    if (result.writeError) {
        prompts.error(this,
                      QStringLiteral("Не удалось сохранить файл") + QLatin1Char('\n') +
                          systemErrorText(*result.writeError),
                      ErrorCaption);
        return;
    }
    if (!result.failure.empty()) {
        prompts.message(this,
                        {QStringLiteral("Не удалось экспортировать тест.\n") +
                             QString::fromStdString(result.failure),
                         ErrorCaption, Prompts::Icon::Error, Prompts::Buttons::Ok,
                         Prompts::Answer::Ok, detailsOf(result.messages, result.unkeptMessages)});
        return;
    }
    if (!result.messages.empty()) {
        // Each message is taken as one question left out, including those that were counted but
        // not kept. With 20 questions, 3 messages and 2 unkept, left is 5 and the text says 15 of
        // 20.
        const auto left = static_cast<int>(result.messages.size() + result.unkeptMessages.total());
        prompts.message(this,
                        {QStringLiteral("Экспортировано вопросов: %1 из %2; не "
                                        "экспортировано: %3.")
                             .arg(Test.UnitCount - left)
                             .arg(Test.UnitCount)
                             .arg(left),
                         exportCaption, Prompts::Icon::Warning, Prompts::Buttons::Ok,
                         Prompts::Answer::Ok, detailsOf(result.messages, result.unkeptMessages)});
    }
}
