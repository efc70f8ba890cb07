// The summary orvik-results prints, and the tables it writes.

#include "resultsReport.h"

#include "resultServerReading.h"
#include "resultStatistics.h"
#include "resultsExport.h"
#include "resultsGathering.h"
#include "resultsTables.h"
#include "testVersionFile.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

// Names and titles come from records anyone could write: a control character in one must not
// reach the teacher's terminal, where it could be an escape sequence.
void print(std::FILE* stream, QString line) {
    // Each such character becomes U+FFFD, for example the escape U+001B. The second range takes in
    // DEL and the control characters up to U+009F, among them U+009B, which can start a sequence
    // by itself. Line feed and tab pass. The line is a copy, so the caller's text stays as it was.
    for (QChar& c : line) {
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\t') ||
            (c.unicode() >= 0x7f && c.unicode() < 0xa0)) {
            c = QChar(0xfffd);
        }
    }
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// A missing value prints as a dash, which keeps it apart from a real zero.
QString figure(const std::optional<double>& value) {
    return value ? decimalText(*value) : QStringLiteral("—");
}

// Does no scaling: the value has to be a percentage already, 75 and not 0.75.
QString percent(const std::optional<double>& value) {
    return value ? decimalText(*value) + QStringLiteral(" %") : QStringLiteral("—");
}

QString coefficient(const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 2).replace(u'.', u',') : QStringLiteral("—");
}

// A question's text on one short line of the summary.
QString shortText(QString text) {
    // Line breaks and runs of spaces become single spaces first, so they do not count towards the
    // length. A text of 60 stays whole; one of 61 is cut to 59 and the ellipsis, 60 in all.
    text = text.simplified();
    return text.size() > 60 ? text.left(59) + u'…' : text;
}

// The statistics must be those of this very version, because perQuestion is indexed up to
// version.questions without a check. The question texts may be fewer or none: value() gives an
// empty text past the end, and the question is then printed without one.
void printVersion(std::FILE* out, const TestVersion& version, const TestStatistics& statistics,
                  const QStringList& questionTexts) {
    print(out, QStringLiteral("Тест «%1» (№ %2, файл %3), версия %4")
                   .arg(version.title, version.number, version.file, version.sha256.left(12)));
    print(out, QStringLiteral("Попытки:"));
    for (const ResultRecord* attempt : version.attempts) {
        print(out, QStringLiteral("  %1; %2; %3; %4 из %5")
                       .arg(attempt->student.name, attempt->student.className,
                            localTimeText(attempt->finished))
                       .arg(attempt->score.right)
                       .arg(attempt->score.of));
    }
    print(out, QStringLiteral("Вопросы:"));
    for (int q = 0; q < version.questions; ++q) {
        const QuestionStatistics& question = statistics.perQuestion[static_cast<std::size_t>(q)];
        QStringList ticks;
        for (std::size_t v = 0; v < question.ticks.size(); ++v) {
            // Variants are numbered from one: ticks of 3 and 0 print as "1 — 3, 2 — 0".
            ticks.append(QStringLiteral("%1 — %2").arg(v + 1).arg(question.ticks[v]));
        }
        const QString text = shortText(questionTexts.value(q));
        print(out,
              QStringLiteral("  В%1%2: верно %3 из %4, решаемость %5, дискриминация %6; "
                             "отмечали варианты: %7")
                  .arg(q + 1)
                  .arg(text.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(text))
                  .arg(question.correct)
                  .arg(question.attempts)
                  .arg(percent(question.facility), percent(question.discrimination),
                       ticks.isEmpty() ? QStringLiteral("—") : ticks.join(QStringLiteral(", "))));
    }
    print(out, QStringLiteral("Итого: попыток %1, среднее %2, медиана %3, стандартное отклонение "
                              "%4, альфа Кронбаха %5")
                   .arg(statistics.attempts)
                   .arg(figure(statistics.mean), figure(statistics.median),
                        figure(statistics.standardDeviation), coefficient(statistics.alpha)));
}

// Returns a reference, so the result is good only while `test` lives. The empty list is static for
// the same reason: a local one would be gone on return.
const QStringList& texts(const std::optional<TestVersionFile>& test) {
    static const QStringList noTexts;
    return test ? test->questionTexts : noTexts;
}

using StatisticsOf = std::function<std::optional<TestStatistics>(const TestVersion&)>;

// The summary of every version, and the tables of the one there must then be.
int presentVersions(const ResultsRequest& request, const std::vector<TestVersion>& versions,
                    const QStringList& texts, const StatisticsOf& statisticsOf, std::FILE* out,
                    std::FILE* errors) {
    // Also reached when --test has left no version over.
    if (versions.empty()) {
        print(errors,
              QStringLiteral("Не найдено ни одной записи результата, которую можно учесть."));
        return kNothingReadable;
    }
    const bool wantsTables =
        !request.csv.isEmpty() || !request.questionsCsv.isEmpty() || !request.xlsx.isEmpty();
    // A table holds one version. Several are refused before any figure is worked out, so nothing
    // of the summary is printed either.
    if (wantsTables && versions.size() > 1) {
        print(errors, QStringLiteral("orvik-results: записи относятся к разным версиям теста "
                                     "(%1); для таблиц укажите файл теста: --test ФАЙЛ")
                          .arg(versions.size()));
        return kResultsUsageError;
    }

    std::vector<TestStatistics> statistics;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        std::optional<TestStatistics> figures = statisticsOf(versions[i]);
        // Adds no message of its own: the server's callback has already printed the reason.
        // Versions printed before this one stay in the output.
        if (!figures) {
            return kNothingReadable;
        }
        if (i > 0) {
            print(out, QString());
        }
        printVersion(out, versions[i], *figures, texts);
        // Moved only after printVersion() has read the figures.
        statistics.push_back(std::move(*figures));
    }
    if (!wantsTables) {
        return kResultsDone;
    }
    // With tables wanted, exactly one version has got past the checks above, so the first entry of
    // each vector is the one just printed.
    const TestVersion& version = versions.front();
    const ResultsTable attempts = attemptsTable(version);
    const ResultsTable questions = questionsTable(version, statistics.front(), texts);
    std::optional<QString> failure;
    // Takes what a save function returns: a message on failure, nothing on success. A failure does
    // not stop the tables after it: if the CSV fails and the workbook succeeds, the workbook is
    // there and the exit code still tells of the failure.
    const auto save = [&](std::optional<QString> written) {
        if (written) {
            print(errors, *written);
            failure = written;
        }
    };
    if (!request.csv.isEmpty()) {
        save(saveCsv(systemFileSystem(), request.csv, attempts));
    }
    if (!request.questionsCsv.isEmpty()) {
        save(saveCsv(systemFileSystem(), request.questionsCsv, questions));
    }
    if (!request.xlsx.isEmpty()) {
        save(saveXlsx(systemFileSystem(), request.xlsx, attempts, questions));
    }
    return failure ? kNothingReadable : kResultsDone;
}

// The versions a results server holds (only the test file's, with --test), their figures worked
// out by the server.
int reportServerResults(const ResultsRequest& request, const std::optional<TestVersionFile>& test,
                        std::FILE* out, std::FILE* errors) {
    ResultServerReader reader(request.service);
    // No value means that the reading failed. An empty list is a success and goes on to
    // presentVersions(), which reports that there are no records.
    const std::optional<std::vector<ServerTestVersion>> held = reader.versions();
    if (!held) {
        print(errors, reader.error());
        return kNothingReadable;
    }
    // Owns the records that the versions built below point to, so it has to live until
    // presentVersions() returns. Entry i belongs to entry i of `chosen`; the two grow together.
    std::vector<std::vector<ResultRecord>> records;
    std::vector<ServerTestVersion> chosen;
    for (const ServerTestVersion& version : *held) {
        if (test && version.sha256 != test->sha256) {
            continue;
        }
        // The attempts of all chosen versions are read before the first line of the summary, so a
        // failure here leaves no half-printed one.
        std::optional<std::vector<ResultRecord>> attempts =
            reader.attempts(version.sha256, version.questions);
        if (!attempts) {
            print(errors, reader.error());
            return kNothingReadable;
        }
        chosen.push_back(version);
        records.push_back(std::move(*attempts));
    }
    // Built in a second pass, once `records` has stopped growing, as pointers into it are kept
    // from here on.
    std::vector<TestVersion> versions;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        TestVersion version;
        version.sha256 = chosen[i].sha256;
        version.file = chosen[i].file;
        version.number = chosen[i].number;
        version.title = chosen[i].title;
        version.questions = chosen[i].questions;
        for (const ResultRecord& record : records[i]) {
            version.attempts.push_back(&record);
        }
        versions.push_back(std::move(version));
    }
    return presentVersions(
        request, versions, texts(test),
        [&](const TestVersion& version) {
            // Asked for one version at a time while the summary is being printed, so a failure can
            // come after earlier versions have been shown.
            std::optional<TestStatistics> figures =
                reader.statistics(version.sha256, version.questions);
            if (!figures) {
                print(errors, reader.error());
            }
            return figures;
        },
        out, errors);
}

} // namespace

// Goes from the cheap checks to the costly reading: output names, then the test file, then the
// server or the folders. Each step that fails prints its reason and ends the run with its exit
// code.
int reportResults(const ResultsRequest& request, std::FILE* out, std::FILE* errors) {
    const QStringList outputs{request.csv, request.questionsCsv, request.xlsx};
    for (const QString& output : outputs) {
        if (!output.isEmpty() && isInsideAResultsFolder(output, request.folders)) {
            print(errors, QStringLiteral("orvik-results: таблица «%1» не может быть записана в "
                                         "папку результатов")
                              .arg(QDir::toNativeSeparators(output)));
            return kResultsUsageError;
        }
    }

    std::optional<TestVersionFile> test;
    if (!request.testFile.isEmpty()) {
        QString error;
        test = readTestVersionFile(systemFileSystem(), request.testFile, &error);
        if (!test) {
            print(errors, error);
            return kNothingReadable;
        }
    }

    if (!request.service.isEmpty()) {
        return reportServerResults(request, test, out, errors);
    }

    // The versions hold pointers to records and not copies, so the gatherer stays in place until
    // the summary is done.
    ResultsGatherer gatherer;
    gatherer.gather(request.folders);
    // Messages from the gathering do not end the run; the records that were gathered are still
    // counted.
    for (const QString& message : gatherer.messages()) {
        print(errors, message);
    }
    std::vector<TestVersion> versions = groupByTestVersion(gatherer.records());
    if (test) {
        std::vector<TestVersion> chosen;
        int otherVersions = 0;
        // Sifts twice. A version with another hash is dropped whole and only its attempts are
        // counted: two such versions with 3 and 5 attempts are reported as 8. In the matching
        // version each attempt is then checked by itself against the test file.
        for (TestVersion& version : versions) {
            if (version.sha256 != test->sha256) {
                otherVersions += static_cast<int>(version.attempts.size());
                continue;
            }
            // The predicate also prints, which works because it runs once for each attempt.
            std::erase_if(version.attempts, [&](const ResultRecord* attempt) {
                QString error;
                const bool fits = recordFitsTest(*attempt, *test, &error);
                if (!fits) {
                    print(errors, error);
                }
                return !fits;
            });
            // Without this a version that lost all its attempts would get a summary of nothing,
            // instead of the message that no record can be counted.
            if (!version.attempts.empty()) {
                chosen.push_back(std::move(version));
            }
        }
        if (otherVersions > 0) {
            print(errors,
                  QStringLiteral("Не учтено попыток другой версии теста: %1.").arg(otherVersions));
        }
        // Entries of `versions` may have been moved from by now, so it must not be read before
        // this assignment.
        versions = std::move(chosen);
    }
    // Here the figures are computed from the records in memory, where the server's branch asks the
    // server for them.
    return presentVersions(request, versions, texts(test), computeStatistics, out, errors);
}
