#pragma once

#include <QString>

// One SQLite connection (QtSql, driver QSQLITE) to a key-value database file with the table
// settings(setting TEXT UNIQUE, value TEXT). Values are JSON texts; every statement binds its
// parameters. A connection belongs to the thread that opened it and is used from that thread only.
class KeyValueDatabase {
public:
    enum class ReadStatus { Found, Missing, Failed };

    explicit KeyValueDatabase(const QString& databaseFile);
    ~KeyValueDatabase();
    KeyValueDatabase(const KeyValueDatabase&) = delete;
    KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

    // Opens the file (creating it and its folder when missing) and creates the table. A failed open
    // is tried again on the next call. false with *error set when the database cannot be used.
    bool open(QString* error);
    bool isOpen() const { return m_open; }
    void close();

    // A stored empty text counts as missing.
    ReadStatus read(const QString& key, QString* value, QString* error);
    bool write(const QString& key, const QString& value, QString* error);
    bool remove(const QString& key, QString* error);
    // Drops the table and creates it again, empty.
    bool clear(QString* error);

    bool begin(QString* error);
    bool commit(QString* error);
    void rollback();

private:
    bool exec(const QString& statement, QString* error);

    QString m_file;
    QString m_connectionName;
    bool m_open = false;
};
