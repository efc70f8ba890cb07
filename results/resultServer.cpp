/*
 * Sends one finished test record to PostgreSQL and reports whether it was written, was there
 * already or failed. The submission opens a connection of its own, starts a transaction, inserts
 * the attempt row, then the answer rows in batches, and commits. The attempt goes first because
 * its key is what reveals a repeated submission before any answer is sent. The insert helpers
 * leave the transaction to their caller and hand back the driver's error, so the caller alone
 * decides between a rollback, a duplicate and a failure.
 */
#include "resultServer.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace {

// A duplicate key: the attempt is on the server already.
constexpr auto kUniqueViolation = "23505";
// Answers per INSERT: few round trips, and statements of a bounded size.
constexpr std::size_t kAnswersPerStatement = 500;

// Qt keeps connections in a process-wide registry by name, and adding a name in use replaces the
// older connection. The atomic counter gives simultaneous submissions different names; relaxed
// order is enough because only uniqueness matters.
QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("orvik-results-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The server's own text is preferred; the driver's text stands in when the server sent none.
QString reasonOf(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return text.trimmed();
}

// Builds a PostgreSQL array literal to be bound as text and cast by ?::integer[]: 1 and 3 give
// "{1,3}", no values give "{}".
QString integerArray(const std::vector<int>& values) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(values.size()));
    for (int value : values)
        items << QString::number(value);
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString writeFailure(const QSqlError& error) {
    return QStringLiteral("Сервер результатов не принял запись: %1").arg(reasonOf(error));
}

// Values are bound by position, so the calls below must keep the order of the column list; a new
// column needs a name, a placeholder and a bind at the same place in all three.
bool insertAttempt(QSqlDatabase& database, const ResultRecord& record, QSqlError& error) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral(
        "INSERT INTO orvik.attempts (attempt, test_file, test_sha256, test_number, test_title, "
        "test_questions, student_name, student_class, computer_host, computer_user, started, "
        "finished, score_right, score_of) VALUES (?::uuid, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?::timestamptz, ?::timestamptz, ?, ?)"));
    query.addBindValue(record.attempt);
    query.addBindValue(record.test.file);
    query.addBindValue(record.test.sha256);
    query.addBindValue(record.test.number);
    query.addBindValue(record.test.title);
    query.addBindValue(record.test.questions);
    query.addBindValue(record.student.name);
    query.addBindValue(record.student.className);
    query.addBindValue(record.computer.host);
    query.addBindValue(record.computer.user);
    // UTC text ends in "Z", so the cast to timestamptz does not depend on the session's time zone.
    query.addBindValue(record.started.toUTC().toString(Qt::ISODateWithMs));
    query.addBindValue(record.finished.toUTC().toString(Qt::ISODateWithMs));
    query.addBindValue(record.score.right);
    query.addBindValue(record.score.of);
    if (query.exec())
        return true;
    error = query.lastError();
    return false;
}

// Inserts the answers in slices: 1200 answers make statements of 500, 500 and 200 rows. A record
// without answers runs no statement and succeeds.
bool insertAnswers(QSqlDatabase& database, const ResultRecord& record, QSqlError& error) {
    const std::vector<ResultAnswer>& answers = record.answers;
    for (std::size_t first = 0; first < answers.size(); first += kAnswersPerStatement) {
        const std::size_t end = std::min(answers.size(), first + kAnswersPerStatement);
        QStringList rows;
        for (std::size_t k = first; k < end; ++k)
            rows << QStringLiteral("(?::uuid, ?, ?, ?::integer[], ?::integer[], ?::integer[], ?)");
        QSqlQuery query(database);
        query.prepare(QStringLiteral("INSERT INTO orvik.answers (attempt, question, shown, "
                                     "variants, ticked, right_variants, correct) VALUES ") +
                      rows.join(QStringLiteral(", ")));
        // This loop covers the same range as the one that made the placeholders, seven binds to a
        // row, so values and question marks stay matched.
        for (std::size_t k = first; k < end; ++k) {
            const ResultAnswer& answer = answers[k];
            query.addBindValue(record.attempt);
            query.addBindValue(answer.question);
            query.addBindValue(answer.shown);
            query.addBindValue(integerArray(answer.variants));
            query.addBindValue(integerArray(answer.ticked));
            query.addBindValue(integerArray(answer.right));
            query.addBindValue(answer.correct);
        }
        // Slices already inserted stay in the open transaction; the caller's rollback removes them
        // along with the attempt.
        if (!query.exec()) {
            error = query.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

// The first character may not be a dot or a hyphen, so "-db" is refused, and so is an empty name.
bool isValidServiceName(const QString& service) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,62}$"));
    return allowed.match(service).hasMatch();
}

ResultServerConnection::ResultServerConnection(const QString& service, int timeoutSeconds)
    : connectionName(nextConnectionName()), service(service), timeoutSeconds(timeoutSeconds) {}

// The handle lives in an inner block because Qt requires that no QSqlDatabase copy remains when a
// connection is removed. If open() stopped before registering the connection, both checks fail and
// nothing happens.
ResultServerConnection::~ResultServerConnection() {
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        if (database.isValid())
            database.close();
    }
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

// The name and the driver are checked before addDatabase, so those failures leave nothing
// registered. A null error pointer is allowed.
bool ResultServerConnection::open(QString* error) {
    if (!isValidServiceName(service)) {
        if (error)
            *error =
                QStringLiteral("Недопустимое имя службы сервера результатов: «%1».").arg(service);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        if (error)
            *error =
                QStringLiteral("Не установлен драйвер PostgreSQL для Qt (пакет libqt6sql6-psql).");
        return false;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // A server that stops answering is given up on: the connect timeout, TCP keep-alives and a
    // limit on unacknowledged data bound a dead link; a statement limit bounds a slow server.
    const QString seconds = QString::number(std::max(1, timeoutSeconds));
    // At least one second is asked for, since libpq takes a connect_timeout of zero as waiting
    // forever. The tcp_user_timeout is in milliseconds: 10 seconds give 10000.
    database.setConnectOptions(
        QStringLiteral("service=%1;connect_timeout=%2;keepalives=1;keepalives_idle=%2;"
                       "keepalives_interval=1;keepalives_count=%2;tcp_user_timeout=%3;"
                       "application_name=orvik")
            .arg(service, seconds, QString::number(std::max(1, timeoutSeconds) * 1000)));
    if (!database.open()) {
        if (error)
            *error = QStringLiteral("Не удалось подключиться к серверу результатов «%1»: %2")
                         .arg(service, reasonOf(database.lastError()));
        return false;
    }
    // The limit is a session setting in milliseconds, so it holds for the later statements on this
    // connection.
    QSqlQuery limit(database);
    limit.exec(
        QStringLiteral("SET statement_timeout = %1").arg(std::max(1, timeoutSeconds) * 1000));
    return true;
}

// Passing false looks the connection up without opening it. The returned handle must be gone
// before this object is destroyed.
QSqlDatabase ResultServerConnection::database() const {
    return QSqlDatabase::database(connectionName, false);
}

// The outcome starts as Failed, so the early returns below need to set only the error text.
ResultSubmission submitResultRecord(const QString& service, const ResultRecord& record,
                                    int timeoutSeconds) {
    ResultSubmission result;
    ResultServerConnection connection(service, timeoutSeconds);
    if (!connection.open(&result.error))
        return result;
    // Declared after the connection, so it is destroyed before the connection's destructor removes
    // the name.
    QSqlDatabase database = connection.database();
    if (!database.transaction()) {
        result.error = writeFailure(database.lastError());
        return result;
    }
    QSqlError error;
    if (!insertAttempt(database, record, error)) {
        database.rollback();
        // The attempt and its answers are committed together here, so an attempt row that is
        // already present needs no answers added.
        if (error.nativeErrorCode() == QLatin1String(kUniqueViolation)) {
            result.outcome = ResultSubmission::Outcome::AlreadyThere;
            return result;
        }
        result.error = writeFailure(error);
        return result;
    }
    // A failed insert has filled the error already; a failed commit has not, so its reason is
    // fetched from the database, before the rollback can replace it.
    if (!insertAnswers(database, record, error) || !database.commit()) {
        if (!error.isValid())
            error = database.lastError();
        database.rollback();
        result.error = writeFailure(error);
        return result;
    }
    result.outcome = ResultSubmission::Outcome::Written;
    return result;
}
