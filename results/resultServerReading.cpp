/*
 * Reads test versions, their statistics and their attempts from the results server. The three
 * public calls each open a connection of their own, which closes on return, and a failed
 * connection or query leaves its reason in lastError. For statistics the server does the counting
 * and summing in a few grouped queries, and the code here turns those sums into facility,
 * discrimination and alpha. The queries about one version share one filter and one small wrapper
 * that binds its two parameters, so they select the same attempts.
 */
#include "resultServerReading.h"

#include "resultServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// The statements of one version: the attempts of one file's bytes with one question count.
constexpr auto kOfVersion = "a.test_sha256 = :sha256 AND a.test_questions = :questions";

std::optional<double> optionalDouble(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// For 0/1 values the sum and the sum of squares are both the count of ones. With 3 right out of 4
// the mean is 0.75 and the variance (3 − 2.25) / 3 = 0.25. The maximum keeps rounding from giving
// a value just below zero.
std::optional<double> sampleVarianceOfCount(int correct, int attempts) {
    if (attempts < 2)
        return std::nullopt;
    const double mean = static_cast<double>(correct) / attempts;
    return std::max(0.0, (correct - correct * mean) / (attempts - 1));
}

// A prepared query limited to one version. The SQL must contain both :sha256 and :questions, which
// it does by including kOfVersion; callers run exec() and then read rows from the public query.
class VersionQuery {
public:
    VersionQuery(const QSqlDatabase& database, const QString& sql, const QString& sha256,
                 int questions)
        : query(database) {
        // Must be set before prepare(). Rows can then be read only once and in order, and with the
        // PostgreSQL driver they must be read before another statement runs on the same
        // connection.
        query.setForwardOnly(true);
        query.prepare(sql);
        query.bindValue(QStringLiteral(":sha256"), sha256);
        query.bindValue(QStringLiteral(":questions"), questions);
    }
    bool exec(QString& error) {
        if (query.exec())
            return true;
        error = QStringLiteral("Сервер результатов не выдал данные: %1")
                    .arg(query.lastError().databaseText().trimmed());
        return false;
    }
    QSqlQuery query;
};

// The sums over one question's answers that its correlation with the rest of the score needs:
// x is the question's 0/1, y the rest of the score.
struct CorrelationSums {
    double rest = 0;        // sum of y
    double restSquares = 0; // sum of y squared
    double product = 0;     // sum of x times y
};

// 100 × Pearson's r of the question's 0/1 and the rest of the score over its n answers, with
// sample variances (n − 1); none where either does not vary.
std::optional<double> discriminationOf(int correct, int n, const CorrelationSums& sums) {
    // One answer has no sample variance, and n − 1 would divide by zero.
    if (n < 2)
        return std::nullopt;
    // The squares of 0/1 add up to the count itself. Take four answers, two right with rests 2 and
    // 1, two wrong with rests 1 and 0: the sums are 4, 6 and 3, the variances 1/3 and 2/3, the
    // covariance 1/3, and the result about 70.7.
    const double x = correct;
    const double varianceX = (x - x * x / n) / (n - 1);
    const double varianceY = (sums.restSquares - sums.rest * sums.rest / n) / (n - 1);
    // A question that everyone got right or everyone got wrong ends here, as the division below
    // would be by zero.
    if (varianceX <= 0 || varianceY <= 0)
        return std::nullopt;
    const double covariance = (sums.product - x * sums.rest / n) / (n - 1);
    return 100.0 * covariance / std::sqrt(varianceX * varianceY);
}

// The integers of an array as the server writes it: "{1,3}", "{}".
std::vector<int> integersOf(const QString& array) {
    std::vector<int> values;
    // Drops the two braces. "{}" leaves an empty string, which SkipEmptyParts turns into no items
    // rather than a single 0.
    const QString inside = array.mid(1, array.size() - 2);
    for (const QString& item : inside.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values.push_back(item.toInt());
    return values;
}

} // namespace

ResultServerReader::ResultServerReader(const QString& service, int timeoutSeconds)
    : service(service), timeoutSeconds(timeoutSeconds) {}

// Attempts with the same bytes and question count form one version even if their file name, number
// or title differ. min() settles on one text for each column separately, so the three need not
// come from the same attempt.
std::optional<std::vector<ServerTestVersion>> ResultServerReader::versions() {
    ResultServerConnection connection(service, timeoutSeconds);
    if (!connection.open(&lastError))
        return std::nullopt;
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT test_sha256, min(test_file), min(test_number), min(test_title), "
            "test_questions, count(*) FROM orvik.attempts GROUP BY test_sha256, test_questions "
            "ORDER BY max(finished) DESC"))) {
        lastError = QStringLiteral("Сервер результатов не выдал данные: %1")
                        .arg(query.lastError().databaseText().trimmed());
        return std::nullopt;
    }
    std::vector<ServerTestVersion> found;
    while (query.next()) {
        // The values fill ServerTestVersion by position, so the SELECT list and the struct's
        // members must keep the same order.
        found.push_back({query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toInt(), query.value(5).toInt()});
    }
    return found;
}

// The order of the queries matters in one place: the shape query sizes the tick counters that the
// pass over the answers then adds to.
std::optional<TestStatistics> ResultServerReader::statistics(const QString& sha256, int questions) {
    ResultServerConnection connection(service, timeoutSeconds);
    if (!connection.open(&lastError))
        return std::nullopt;
    QSqlDatabase database = connection.database();
    // The one long pass over the answers is worth every worker the server lets a query have.
    QSqlQuery(database).exec(QStringLiteral("SET max_parallel_workers_per_gather = 8"));

    TestStatistics statistics;
    statistics.questions = questions;
    // Sized from the requested count, so a question without answers still has an entry. A negative
    // count becomes zero instead of a huge unsigned size.
    statistics.perQuestion.resize(static_cast<std::size_t>(std::max(questions, 0)));
    // One slot more than there are questions, since scores run from 0 to all right.
    statistics.scoreCounts.assign(static_cast<std::size_t>(std::max(questions, 0)) + 1, 0);

    VersionQuery totals(
        database,
        QStringLiteral("SELECT count(*), avg(a.score_right)::float8, "
                       "percentile_cont(0.5) WITHIN GROUP (ORDER BY a.score_right), "
                       "stddev_samp(a.score_right)::float8, "
                       "var_samp(a.score_right)::float8 FROM orvik.attempts a "
                       "WHERE ") +
            QLatin1String(kOfVersion),
        sha256, questions);
    // An aggregate without GROUP BY returns one row even when no attempt matches, so an unknown
    // version arrives as a count of 0 and not as a missing row.
    if (!totals.exec(lastError) || !totals.query.next())
        return std::nullopt;
    const int attempts = totals.query.value(0).toInt();
    statistics.attempts = attempts;
    // Ends before the divisions by attempts below; the optional figures stay empty and the
    // counters zero.
    if (attempts == 0)
        return statistics;
    statistics.mean = optionalDouble(totals.query.value(1));
    statistics.median = optionalDouble(totals.query.value(2));
    statistics.standardDeviation = optionalDouble(totals.query.value(3));
    // Kept for alpha, which needs the variance itself and not its root.
    const std::optional<double> totalVariance = optionalDouble(totals.query.value(4));

    VersionQuery scores(
        database,
        QStringLiteral("SELECT a.score_right, count(*) FROM orvik.attempts a WHERE ") +
            QLatin1String(kOfVersion) + QStringLiteral(" GROUP BY a.score_right"),
        sha256, questions);
    if (!scores.exec(lastError))
        return std::nullopt;
    while (scores.query.next()) {
        const int score = scores.query.value(0).toInt();
        // Scores that nobody reached have no row and keep their zero. The check keeps a stored
        // score outside the range from indexing past the vector.
        if (score >= 0 && score <= questions)
            statistics.scoreCounts[static_cast<std::size_t>(score)] = scores.query.value(1).toInt();
    }

    // How many variants each question has: the same in every attempt at a version, so one
    // attempt tells.
    VersionQuery shape(
        database,
        QStringLiteral("SELECT n.question, cardinality(n.variants) FROM orvik.answers n "
                       "WHERE n.attempt = (SELECT a.attempt FROM orvik.attempts a "
                       "WHERE ") +
            QLatin1String(kOfVersion) + QStringLiteral(" LIMIT 1)"),
        sha256, questions);
    if (!shape.exec(lastError))
        return std::nullopt;
    while (shape.query.next()) {
        const int question = shape.query.value(0).toInt();
        const int variants = shape.query.value(1).toInt();
        // Question numbers start at 1 and the vector at 0. Filling with zeros here lets a variant
        // that nobody ticked still show up with a count of 0.
        if (question >= 1 && question <= questions)
            statistics.perQuestion[static_cast<std::size_t>(question - 1)].ticks.assign(
                static_cast<std::size_t>(std::max(variants, 0)), 0);
    }
    // One pass over the answers, grouped by question and by the set of variants ticked (a few
    // sets a question): the counts, and the sums that the question's correlation with the rest
    // of the score is made of. Far cheaper for the server than a correlation and a test of every
    // variant on every answer.
    VersionQuery perQuestion(
        database,
        QStringLiteral(
            "SELECT n.question, n.ticked::text, count(*), count(*) FILTER (WHERE n.correct), "
            "sum(a.score_right - n.correct::int), "
            "sum((a.score_right - n.correct::int)::bigint * (a.score_right - n.correct::int)), "
            "sum(a.score_right - 1) FILTER (WHERE n.correct) "
            "FROM orvik.answers n JOIN orvik.attempts a USING (attempt) WHERE ") +
            QLatin1String(kOfVersion) + QStringLiteral(" GROUP BY n.question, n.ticked"),
        sha256, questions);
    if (!perQuestion.exec(lastError))
        return std::nullopt;
    std::vector<CorrelationSums> sums(statistics.perQuestion.size());
    while (perQuestion.query.next()) {
        const QSqlQuery& row = perQuestion.query;
        const int number = row.value(0).toInt();
        if (number < 1 || number > questions)
            continue;
        const auto q = static_cast<std::size_t>(number - 1);
        QuestionStatistics& question = statistics.perQuestion[q];
        const int count = row.value(2).toInt();
        const int correct = row.value(3).toInt();
        // A question comes in several rows, one for each set of ticks, so everything is added up.
        // If 20 attempts ticked {1} and 5 ticked {1,3}, the question has 25 attempts, variant 1
        // has 25 ticks and variant 3 has 5.
        question.attempts += count;
        question.correct += correct;
        sums[q].rest += row.value(4).toDouble();
        sums[q].restSquares += row.value(5).toDouble();
        // Only right answers count in this sum, as x is 0 for the others; that is why the SQL
        // subtracts a plain 1 from the score. When a set of ticks has no right answer the sum is
        // NULL and adds 0.
        sums[q].product += row.value(6).toDouble();
        for (const int variant : integersOf(row.value(1).toString())) {
            // A variant number beyond the size found by the shape query is left out of the ticks,
            // though the answer still counts above.
            if (variant >= 1 && variant <= static_cast<int>(question.ticks.size()))
                question.ticks[static_cast<std::size_t>(variant - 1)] += count;
        }
    }
    for (std::size_t q = 0; q < sums.size(); ++q) {
        QuestionStatistics& question = statistics.perQuestion[q];
        // Runs after all rows are in, because the sums of a question are complete only then. Its n
        // is the number of answers to this question.
        question.discrimination = discriminationOf(question.correct, question.attempts, sums[q]);
    }

    double sumOfQuestionVariances = 0;
    for (QuestionStatistics& question : statistics.perQuestion) {
        // The share is of all attempts at the version, not of the answers to this question: 30
        // right in 40 attempts give 75.
        question.facility = 100.0 * question.correct / attempts;
        sumOfQuestionVariances += sampleVarianceOfCount(question.correct, attempts).value_or(0);
    }
    // One question would divide by zero, and equal scores leave no variance to explain. With 10
    // questions, question variances adding up to 2 and a total variance of 6, alpha is 10/9 × (1 −
    // 2/6), about 0.74.
    if (questions > 1 && totalVariance && *totalVariance > 0) {
        statistics.alpha = static_cast<double>(questions) / (questions - 1) *
                           (1.0 - sumOfQuestionVariances / *totalVariance);
    }
    return statistics;
}

std::optional<std::vector<ResultRecord>> ResultServerReader::attempts(const QString& sha256,
                                                                      int questions) {
    ResultServerConnection connection(service, timeoutSeconds);
    if (!connection.open(&lastError))
        return std::nullopt;
    // A subquery packs the right and wrong answers of an attempt into one string of 1s and 0s in
    // question order, so an attempt takes one row. The attempt id settles the order of equal
    // finishing times.
    VersionQuery rows(
        connection.database(),
        QStringLiteral(
            "SELECT a.attempt::text, a.test_file, a.test_number, a.test_title, a.student_name, "
            "a.student_class, a.computer_host, a.computer_user, a.started, a.finished, "
            "a.score_right, a.score_of, (SELECT string_agg(CASE WHEN n.correct THEN '1' ELSE '0' "
            "END, '' ORDER BY n.question) FROM orvik.answers n WHERE n.attempt = a.attempt) "
            "FROM orvik.attempts a WHERE ") +
            QLatin1String(kOfVersion) + QStringLiteral(" ORDER BY a.finished, a.attempt"),
        sha256, questions);
    if (!rows.exec(lastError))
        return std::nullopt;
    std::vector<ResultRecord> found;
    while (rows.query.next()) {
        const QSqlQuery& row = rows.query;
        ResultRecord record;
        record.attempt = row.value(0).toString();
        // The sha256 and the question count come from the arguments, since the filter has already
        // fixed both.
        record.test = {row.value(1).toString(), sha256, row.value(2).toString(),
                       row.value(3).toString(), questions};
        record.student = {row.value(4).toString(), row.value(5).toString()};
        record.computer = {row.value(6).toString(), row.value(7).toString()};
        record.started = row.value(8).toDateTime().toUTC();
        record.finished = row.value(9).toDateTime().toUTC();
        record.score = {row.value(10).toInt(), row.value(11).toInt()};
        // An attempt without answers gives NULL, hence an empty string and an empty answers
        // vector.
        const QString correct = row.value(12).toString();
        record.answers.resize(static_cast<std::size_t>(correct.size()));
        for (qsizetype q = 0; q < correct.size(); ++q) {
            ResultAnswer& answer = record.answers[static_cast<std::size_t>(q)];
            // The number comes from the position in the string, "101" meaning 1 right, 2 wrong, 3
            // right. This relies on the stored questions running from 1 without gaps.
            answer.question = static_cast<int>(q) + 1;
            answer.correct = correct[q] == QLatin1Char('1');
        }
        found.push_back(std::move(record));
    }
    return found;
}
