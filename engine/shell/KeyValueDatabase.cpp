/*
 * Wraps one named QtSql connection and runs the statements of the settings table on it. Reads,
 * writes, removals, clears and begin() call open() first, so the file is opened on first use and
 * tried again after a failure. commit() and rollback() go straight to exec() and need a preceding
 * begin(). Failures come back as a status plus a text in *error, which is left alone on success.
 */
#include "KeyValueDatabase.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, value TEXT)";

// QtSql keeps connections in a process-wide table by name, and adding a name twice replaces the
// earlier connection. The counter is atomic because databases are constructed on the GUI thread
// and on writer threads; the first name ends in 1.
QString nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("lumo-keyvalue-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// The result is never empty, which matters because KeyValueStore::writeAndWait() returns an empty
// text to mean success.
QString errorText(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}
} // namespace

KeyValueDatabase::KeyValueDatabase(const QString& databaseFile)
    : m_file(databaseFile), m_connectionName(nextConnectionName()) {}

KeyValueDatabase::~KeyValueDatabase() {
    // close() lets go of its local QSqlDatabase handle on return, so no handle from it is left
    // when the connection is removed from QtSql's table.
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool KeyValueDatabase::open(QString* error) {
    if (m_open)
        return true;
    // After a failed or closed open the name is still registered and is reused. Passing false
    // stops QtSql from opening the connection by itself before the file name and options are set.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!db.isValid()) {
        *error = QStringLiteral("the SQLite driver is not available");
        return false;
    }
    const QFileInfo info(m_file);
    // SQLite creates a missing file but not a missing folder.
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("the path is a folder");
        return false;
    }
    db.setDatabaseName(m_file);
    // Has to be set before open() to take effect. A statement that meets a lock held by another
    // connection waits up to 5000 ms before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = errorText(db.lastError());
        return false;
    }
    m_open = true;
    // Readers on the GUI thread then never wait for the writer's commits. A file system without
    // shared memory keeps the rollback journal, which only costs waiting.
    QSqlQuery(QStringLiteral("PRAGMA journal_mode=WAL"), db);
    // m_open is already true here, so a failure must go through close(), which resets it and lets
    // the next call try the whole sequence again.
    if (!exec(QString::fromLatin1(kCreateTable), error)) {
        close();
        return false;
    }
    return true;
}

void KeyValueDatabase::close() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.close();
    m_open = false;
}

// Does not open the connection itself; callers do that beforehand.
bool KeyValueDatabase::exec(const QString& statement, QString* error) {
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(statement)) {
        *error = errorText(query.lastError());
        return false;
    }
    return true;
}

KeyValueDatabase::ReadStatus KeyValueDatabase::read(const QString& key, QString* value, QString* error) {
    if (!open(error))
        return ReadStatus::Failed;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE setting=?;"));
    query.addBindValue(key);
    if (!query.exec()) {
        *error = errorText(query.lastError());
        return ReadStatus::Failed;
    }
    // The UNIQUE column allows at most one row per key. Without a row *value stays untouched; a
    // NULL value reads as an empty text and so counts as missing.
    if (!query.next())
        return ReadStatus::Missing;
    *value = query.value(0).toString();
    return value->isEmpty() ? ReadStatus::Missing : ReadStatus::Found;
}

bool KeyValueDatabase::write(const QString& key, const QString& value, QString* error) {
    if (!open(error))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Replacing relies on the UNIQUE constraint of the setting column: without it a second write
    // of a key would add a row. The values follow the column order in kCreateTable.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO settings VALUES (?,?);"));
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec() || query.numRowsAffected() < 1) {
        *error = errorText(query.lastError());
        return false;
    }
    return true;
}

bool KeyValueDatabase::remove(const QString& key, QString* error) {
    if (!open(error))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral("DELETE FROM settings WHERE setting=?;"));
    query.addBindValue(key);
    // Deleting a key that is not stored succeeds with no rows affected.
    if (!query.exec()) {
        *error = errorText(query.lastError());
        return false;
    }
    return true;
}

bool KeyValueDatabase::clear(QString* error) {
    if (!open(error))
        return false;
    return exec(QStringLiteral("DROP TABLE IF EXISTS settings"), error) &&
           exec(QString::fromLatin1(kCreateTable), error);
}

bool KeyValueDatabase::begin(QString* error) {
    if (!open(error))
        return false;
    // IMMEDIATE takes the write lock now, so a conflict with another writer shows up here and not
    // halfway through a batch.
    return exec(QStringLiteral("BEGIN IMMEDIATE"), error);
}

bool KeyValueDatabase::commit(QString* error) {
    return exec(QStringLiteral("COMMIT"), error);
}

void KeyValueDatabase::rollback() {
    QString ignored;
    exec(QStringLiteral("ROLLBACK"), &ignored);
}
