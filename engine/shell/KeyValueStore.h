#pragma once

#include "KeyValueDatabase.h"
#include "KeyValueStoreWriter.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>

// The GUI-thread side of one key-value database file, shared by every storage object that uses the
// same file. Reads run synchronously on the GUI thread; writes, removals and clears go in request
// order to the file's single writer thread (KeyValueStoreWriter). Changes the writer has not applied
// yet are kept in a pending table that reads consult first, so a read always sees every change
// requested before it.
//
// Durability: a store drains its writer before it is destroyed, when the application is about to
// quit and from drainAll(), which also runs when the QCoreApplication goes away.
//
// Failures: a database that cannot be opened, read or written turns the store "failing"; only the
// first failure of such a run is reported (requestFailed, or a log line when its requester is gone),
// so a broken file costs one message, not one per value. The next batch the writer applies without
// failure ends the run.
class KeyValueStore : public QObject {
    Q_OBJECT
public:
    struct ReadResult {
        KeyValueDatabase::ReadStatus status = KeyValueDatabase::ReadStatus::Missing;
        QString value;       // JSON text when found
        QString error;       // when failed
        bool report = false; // failed, and this is the first failure of a failing run
    };

    // The store of databaseFile, made on first use. Ownership is shared by the callers.
    static QSharedPointer<KeyValueStore> forFile(const QString& databaseFile);
    // Applies every pending change of every open store.
    static void drainAll();

    ~KeyValueStore() override;

    QString databaseFile() const { return m_file; }

    ReadResult read(const QString& key);
    void write(const QString& key, const QString& value, quint64 origin);
    // Writes and waits for the result: the database's error text, empty on success.
    QString writeAndWait(const QString& key, const QString& value, quint64 origin);
    void remove(const QString& key, quint64 origin);
    void clear(quint64 origin);
    void drain();
    // Some request has not been applied yet, as far as the writer's reports taken so far tell.
    bool hasUnwrittenChanges() const { return m_lastApplied < m_lastSequence; }

    // Requesters register themselves so that failures of departed ones are still logged.
    void attach(quint64 origin) { m_origins.insert(origin); }
    void detach(quint64 origin) { m_origins.remove(origin); }

signals:
    void requestFailed(quint64 origin, int kind, const QString& key, const QString& error);

private slots:
    void takeWriterReport();

private:
    explicit KeyValueStore(const QString& databaseFile);
    quint64 enqueue(KeyValueRequest::Kind kind, const QString& key, const QString& value, quint64 origin);
    void handle(const KeyValueReport& report, quint64 answeredSequence);
    bool startFailing();

    struct Pending {
        quint64 sequence = 0;
        bool removed = false;
        QString value;
    };

    const QString m_file;
    KeyValueDatabase m_reader;
    KeyValueStoreWriter* m_writer = nullptr; // child
    QHash<QString, Pending> m_pending;
    QSet<quint64> m_origins;
    quint64 m_lastSequence = 0;
    quint64 m_lastApplied = 0;
    quint64 m_clearSequence = 0; // a clear not yet applied hides every older value
    bool m_failing = false;
};
