#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class KeyValueDatabase;

// One change of a key-value database, as queued by the GUI thread.
struct KeyValueRequest {
    enum Kind { Write, Remove, Clear };
    Kind kind = Write;
    quint64 sequence = 0; // increasing per database, in request order
    quint64 origin = 0;   // id of the requesting storage object, handed back on failure
    QString key;
    QString value; // JSON text, for Write only
};

// A request the writer could not apply.
struct KeyValueFailure {
    KeyValueRequest::Kind kind = KeyValueRequest::Write;
    quint64 sequence = 0;
    quint64 origin = 0;
    QString key;
    QString error; // the database's own error text
};

// What the writer did since the last report.
struct KeyValueReport {
    quint64 appliedUpTo = 0; // every request with a sequence up to this one has been handled
    std::vector<KeyValueFailure> failures;
};

// The single writer of one SQLite database file: a thread with its own connection that applies
// writes, removals and clears strictly in the order they were posted. Requests queued while a batch
// runs are applied together in one transaction; when a batch fails it is applied again one statement
// at a time so that only the failing requests are lost and reported.
//
// post(), drain() and takeReport() are called from the GUI thread; batchApplied() is emitted from the
// writer thread after each batch. The destructor drains the queue and joins the thread.
class KeyValueStoreWriter : public QObject {
    Q_OBJECT
public:
    explicit KeyValueStoreWriter(const QString& databaseFile, QObject* parent = nullptr);
    ~KeyValueStoreWriter() override;

    void post(KeyValueRequest request);
    // Blocks until every request posted so far has been applied (or has failed).
    void drain();
    // Hands out and forgets the failures collected since the previous call.
    KeyValueReport takeReport();

signals:
    void batchApplied();

private:
    void run();
    void applyBatch(KeyValueDatabase& db, std::vector<KeyValueRequest>& batch);

    const QString m_databaseFile;
    std::mutex m_mutex;
    std::condition_variable m_wake; // the queue got a request, or stop was requested
    std::condition_variable m_idle; // a batch was finished
    std::vector<KeyValueRequest> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    KeyValueReport m_report;
    std::thread m_thread;
};
