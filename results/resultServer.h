#pragma once

#include "resultRecord.h"

#include <QString>
#include <optional>

class QSqlDatabase;

// A results server: a PostgreSQL database with the schema of orvik-results-schema.sql, reached
// through a libpq service name (pg_service.conf, the password in a pgpass file), never through a
// connection string or a password of ours.

// A service name as libpq's service file names its sections; anything else (spaces, "=", quotes)
// could add connection keywords of its own, so it is refused before it reaches the driver.
bool isValidServiceName(const QString& service);

// One connection, closed and removed when it goes out of scope. Connecting, and every later
// statement, gives up within a bounded time when the server does not answer.
class ResultServerConnection {
public:
    ResultServerConnection(const QString& service, int timeoutSeconds = 10);
    ~ResultServerConnection();
    ResultServerConnection(const ResultServerConnection&) = delete;
    ResultServerConnection& operator=(const ResultServerConnection&) = delete;

    // False, with the reason in Russian, when the server cannot be reached or refuses the login.
    bool open(QString* error);
    QSqlDatabase database() const;

private:
    QString connectionName;
    QString service;
    int timeoutSeconds;
};

struct ResultSubmission {
    enum class Outcome { Written, AlreadyThere, Failed };
    Outcome outcome = Outcome::Failed;
    QString error; // Russian, for Failed
};

// Writes the attempt and its answers in one transaction. An attempt whose id the server already
// holds was written before (a retry after a lost answer): AlreadyThere, nothing changed.
ResultSubmission submitResultRecord(const QString& service, const ResultRecord& record,
                                    int timeoutSeconds = 10);
