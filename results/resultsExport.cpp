// CSV and XLSX files. The workbook library writes only to a named file, so the workbook is made
// in a private temporary folder and its bytes then written in the target's place like any save.

#include "resultsExport.h"

#include "systemErrorText.h"
#include "wholeFileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// Cells longer than this are refused by spreadsheets.
constexpr qsizetype kLongestCellText = 32767;

// The path named is the one the teacher chose: saveXlsx passes it even when the trouble was in the
// temporary folder.
QString writeFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1».\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

std::optional<QString> saveBytes(FileSystem& fileSystem, const QString& path,
                                 const QByteArray& bytes) {
    // The length goes along with the pointer because a workbook's bytes contain zeros, at which a
    // plain C string would end.
    const std::optional<SystemError> error =
        writeWholeFile(fileSystem, path.toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (error) {
        return writeFailure(path, QString::fromStdString(describeSystemError(*error)));
    }
    return std::nullopt;
}

// XML cannot carry most control characters; a record's name could hold them.
QByteArray sheetText(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            c = QChar(0xfffd);
        }
    }
    // The cut counts UTF-16 units and comes before the encoding: 40000 Cyrillic letters become
    // 32767, which take 65534 bytes. Cutting the bytes instead could split a letter.
    return text.left(kLongestCellText).toUtf8();
}

// Owns the libxlsxwriter workbook from creation to closing. Its sheets and formats belong to the
// library's workbook and are freed with it, so they are held as plain pointers. Check isOpen
// before addSheet, and call close last: that is the step that writes the file.
class Workbook {
public:
    explicit Workbook(const QByteArray& fileName) : book(workbook_new(fileName.constData())) {
        if (book) {
            decimal = workbook_add_format(book);
            format_set_num_format(decimal, "0.0");
            moment = workbook_add_format(book);
            // In a spreadsheet's format mm beside the hours means minutes and elsewhere the month;
            // the Qt pattern in localTimeText needs MM for the month.
            format_set_num_format(moment, "dd.mm.yyyy hh:mm:ss");
            heading = workbook_add_format(book);
            format_set_bold(heading);
        }
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook() {
        // The book is still open here only when close was not reached, as after a failed sheet;
        // closing it also frees the library's memory.
        if (book) {
            workbook_close(book);
        }
    }

    bool isOpen() const { return book != nullptr; }

    bool addSheet(const char* name, const ResultsTable& table) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name);
        if (!sheet) {
            return false;
        }
        bool written = true;
        for (qsizetype column = 0; column < table.headers.size(); ++column) {
            // The &= does not stop at a failure: the other cells are still written, but one
            // refused cell makes the whole sheet count as failed.
            written &= worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                              sheetText(table.headers[column]).constData(),
                                              heading) == LXW_NO_ERROR;
        }
        lxw_row_t row = 1;
        for (const std::vector<TableCell>& cells : table.rows) {
            lxw_col_t column = 0;
            for (const TableCell& cell : cells) {
                written &= writeCell(sheet, row, column++, cell);
            }
            ++row;
        }
        return written;
    }

    // Writes the file; the workbook is closed whatever happens.
    bool close() {
        // Emptying book first keeps the destructor from closing the same workbook a second time.
        const lxw_error error = workbook_close(std::exchange(book, nullptr));
        return error == LXW_NO_ERROR;
    }

private:
    bool writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TableCell& cell) {
        if (const auto* text = std::get_if<QString>(&cell)) {
            return text->isEmpty() ||
                   worksheet_write_string(sheet, row, column, sheetText(*text).constData(),
                                          nullptr) == LXW_NO_ERROR;
        }
        if (const auto* number = std::get_if<int>(&cell)) {
            return worksheet_write_number(sheet, row, column, *number, nullptr) == LXW_NO_ERROR;
        }
        if (const auto* number = std::get_if<double>(&cell)) {
            // The stored value is rounded, not just its display: 66.666 becomes 666.66, then 667,
            // then 66.7, the same figure decimalText gives the CSV.
            return worksheet_write_number(sheet, row, column, std::round(*number * 10) / 10,
                                          decimal) == LXW_NO_ERROR;
        }
        if (const auto* time = std::get_if<QDateTime>(&cell)) {
            if (!time->isValid()) {
                return true;
            }
            // A spreadsheet's date has no time zone, so the local clock's reading is stored, as in
            // the CSV. Fractions of a second are dropped.
            const QDateTime local = time->toLocalTime();
            lxw_datetime value{local.date().year(),   local.date().month(),
                               local.date().day(),    local.time().hour(),
                               local.time().minute(), static_cast<double>(local.time().second())};
            return worksheet_write_datetime(sheet, row, column, &value, moment) == LXW_NO_ERROR;
        }
        // A blank cell ends here and counts as written. A kind added to TableCell without a branch
        // above would end here too, leaving its cells empty with no error.
        return true;
    }

    lxw_workbook* book = nullptr;
    lxw_format* decimal = nullptr;
    lxw_format* moment = nullptr;
    lxw_format* heading = nullptr;
};

} // namespace

std::optional<QString> saveCsv(FileSystem& fileSystem, const QString& path,
                               const ResultsTable& table) {
    return saveBytes(fileSystem, path, csvBytes(table));
}

std::optional<QString> saveXlsx(FileSystem& fileSystem, const QString& path,
                                const ResultsTable& attempts, const ResultsTable& questions) {
    const QString cannotMake = QStringLiteral("Не удалось составить книгу во временной папке.");
    // Declared before the book and the file, so destroyed after them: both are closed by the time
    // the folder is removed.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return writeFailure(path, cannotMake);
    }
    const QString made = folder.filePath(QStringLiteral("results.xlsx"));
    {
        Workbook book(QFile::encodeName(made));
        // The chain stops at the first failure, so no sheet is added to a book that did not open,
        // and the file is read below only once close has finished it.
        if (!book.isOpen() || !book.addSheet("Результаты", attempts) ||
            !book.addSheet("Вопросы", questions) || !book.close()) {
            return writeFailure(path, cannotMake);
        }
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly)) {
        return writeFailure(path, cannotMake);
    }
    return saveBytes(fileSystem, path, file.readAll());
}

bool isInsideAResultsFolder(const QString& output, const QStringList& folders) {
    // The output may not exist yet, so its folder is resolved instead of the file itself; links
    // and ".." then no longer hide that two paths are one folder.
    const QString outputFolder = QFileInfo(output).absoluteDir().canonicalPath();
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // A folder that does not exist resolves to an empty path; without the first test, two
        // missing folders would count as the same one. Only the output's immediate folder is
        // compared, and the gatherer does not look into subfolders either.
        if (!canonical.isEmpty() && canonical == outputFolder) {
            return true;
        }
    }
    return false;
}
