/*
 * Moves requests from the GUI thread to a worker thread that applies them in batches. The queue,
 * the busy and stop flags and the report are shared under m_mutex, while database work runs
 * outside it, so post() does not wait for the disk. A batch's report is stored before m_busy is
 * cleared, so takeReport() after drain() sees the outcome of everything drained.
 */
#include "KeyValueStoreWriter.h"

#include "KeyValueDatabase.h"

#include <utility>

namespace {
bool apply(KeyValueDatabase& db, const KeyValueRequest& request, QString* error) {
    switch (request.kind) {
    case KeyValueRequest::Write:
        return db.write(request.key, request.value, error);
    case KeyValueRequest::Remove:
        return db.remove(request.key, error);
    case KeyValueRequest::Clear:
        return db.clear(error);
    }
    return false;
}

KeyValueFailure failureOf(const KeyValueRequest& request, const QString& error) {
    return KeyValueFailure{request.kind, request.sequence, request.origin, request.key, error};
}
} // namespace

KeyValueStoreWriter::KeyValueStoreWriter(const QString& databaseFile, QObject* parent)
    : QObject(parent), m_databaseFile(databaseFile) {
    // Started in the constructor body because run() uses the mutex, conditions and queue at once,
    // and they are constructed by then.
    m_thread = std::thread([this] { run(); });
}

KeyValueStoreWriter::~KeyValueStoreWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so that the thread cannot miss it between testing its wait condition
        // and going to sleep.
        m_stop = true;
    }
    m_wake.notify_one();
    // The thread finishes everything queued before it stops.
    m_thread.join();
}

void KeyValueStoreWriter::post(KeyValueRequest request) {
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasEmpty = m_queue.empty();
        m_queue.push_back(std::move(request));
    }
    // A queue that already held requests has had its wake-up, and the thread will take the new one
    // along with them.
    if (wasEmpty)
        m_wake.notify_one();
}

void KeyValueStoreWriter::drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue alone is not enough: run() empties it when a batch starts, and m_busy covers
    // the time until that batch is finished.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

KeyValueReport KeyValueStoreWriter::takeReport() {
    std::lock_guard<std::mutex> lock(m_mutex);
    KeyValueReport report;
    // Copied and not reset, so a second call returns the same number with no failures.
    report.appliedUpTo = m_report.appliedUpTo;
    report.failures.swap(m_report.failures);
    return report;
}

void KeyValueStoreWriter::run() {
    // Created inside the thread because a QtSql connection may be used only by the thread that
    // created it.
    KeyValueDatabase db(m_databaseFile);
    std::vector<KeyValueRequest> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                break; // stop requested and nothing left to write
            batch.swap(m_queue);
            m_busy = true;
        }
        applyBatch(db, batch);
        batch.clear();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
        emit batchApplied();
    }
    db.close();
}

void KeyValueStoreWriter::applyBatch(KeyValueDatabase& db, std::vector<KeyValueRequest>& batch) {
    std::vector<KeyValueFailure> failures;
    QString error;
    bool done = false;
    // Fast path: the whole batch in one transaction.
    if (batch.size() > 1 && db.begin(&error)) {
        done = true;
        for (const KeyValueRequest& request : batch) {
            if (!apply(db, request, &error)) {
                done = false;
                break;
            }
        }
        if (done && !db.commit(&error))
            done = false;
        if (!done)
            db.rollback();
    }
    // Slow path: one transaction per statement, so that a failure only loses its own request.
    if (!done) {
        for (const KeyValueRequest& request : batch) {
            if (!apply(db, request, &error))
                failures.push_back(failureOf(request, error));
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // run() passes only non-empty batches, so back() is valid. Failures are appended because
    // earlier ones may not have been taken yet.
    m_report.appliedUpTo = batch.back().sequence;
    for (KeyValueFailure& failure : failures)
        m_report.failures.push_back(std::move(failure));
}
