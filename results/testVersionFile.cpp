// The test file given with --test, or the editor's own file: hashed from the bytes read, and
// those same bytes parsed by the storage's reader, so that the texts are the ones the runner
// showed.

#include "testVersionFile.h"

#include "mainUnit.h"
#include "systemErrorText.h"
#include "testFile.h"
#include "wholeFileIo.h"

#include <QCryptographicHash>
#include <QDir>

std::optional<TestVersionFile> readTestVersionFile(FileSystem& fileSystem, const QString& path,
                                                   QString* error) {
    const auto fail = [&](const QString& reason) -> std::optional<TestVersionFile> {
        if (error) {
            *error = QStringLiteral("Не удалось прочитать файл теста «%1». %2")
                         .arg(QDir::toNativeSeparators(path), reason);
        }
        return std::nullopt;
    };
    std::string bytes;
    {
        const FileHandle file = fileSystem.openForReading(path.toStdString());
        if (!file.isOpen() || !readUpTo(fileSystem, file, bytes, kMaxTestFileSize + 1)) {
            return fail(QString::fromStdString(describeSystemError(fileSystem.lastError())));
        }
    }
    if (bytes.size() > kMaxTestFileSize) {
        return fail(QString::fromUtf8(kTooLargeTestFileMessage));
    }
    // The very bytes hashed are the ones parsed, so that the texts belong to that version.
    clsTestCase test;
    switch (parseTestFile(bytes, test)) {
    case ParseOutcome::Loaded:
        break;
    case ParseOutcome::NotATestFile:
        return fail(QString::fromUtf8(kNotATestFileMessage).replace(QStringLiteral("\n\r"), " "));
    case ParseOutcome::Damaged:
        return fail(QString::fromUtf8(kDamagedTestFileMessage));
    }
    TestVersionFile version;
    version.sha256 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256)
            .toHex());
    for (const auto& unit : test.Units) {
        version.questionTexts.append(QString::fromStdString(unit->Text));
        version.variantCounts.push_back(unit->VariantCount);
    }
    return version;
}

bool recordFitsTest(const ResultRecord& record, const TestVersionFile& test, QString* error) {
    bool fits = record.answers.size() == test.variantCounts.size();
    for (std::size_t q = 0; fits && q < record.answers.size(); ++q) {
        fits = static_cast<int>(record.answers[q].variants.size()) == test.variantCounts[q];
    }
    if (!fits && error) {
        *error = QStringLiteral("Попытка %1 (%2) пропущена: её ответы не соответствуют вопросам "
                                "файла теста.")
                     .arg(record.attempt, record.student.name);
    }
    return fits;
}
