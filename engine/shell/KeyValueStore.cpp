/*
 * Numbers changes on the GUI thread, records them in m_pending and posts them to the writer, whose
 * reports then clear what has been handled. Reports arrive through the queued batchApplied signal
 * or directly after a drain, and both ways end in handle(). The maps, counters and failure flag
 * have no lock, so they must be touched from the store's own thread alone. Weak pointers in a
 * registry let users of one file find the same store without keeping it alive.
 */
#include "KeyValueStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWeakPointer>
#include <QtDebug>

namespace {
QHash<QString, QWeakPointer<KeyValueStore>>& openStores() {
    static QHash<QString, QWeakPointer<KeyValueStore>> stores;
    return stores;
}

const char* kindName(int kind) {
    switch (kind) {
    case KeyValueRequest::Remove:
        return "removing";
    case KeyValueRequest::Clear:
        return "clearing";
    default:
        return "writing";
    }
}
} // namespace

QSharedPointer<KeyValueStore> KeyValueStore::forFile(const QString& databaseFile) {
    static bool hooksInstalled = false;
    // The hook needs an application object, so without one the installation is left to a later
    // call. The flag keeps drainAll() from being registered repeatedly.
    if (!hooksInstalled && QCoreApplication::instance()) {
        hooksInstalled = true;
        qAddPostRoutine(&KeyValueStore::drainAll);
    }
    // The absolute path makes relative and absolute spellings of a file share one store. An
    // expired entry yields a null pointer and is overwritten below.
    const QString key = QFileInfo(databaseFile).absoluteFilePath();
    QSharedPointer<KeyValueStore> store = openStores().value(key).toStrongRef();
    if (!store) {
        store = QSharedPointer<KeyValueStore>(new KeyValueStore(key));
        openStores().insert(key, store);
    }
    return store;
}

void KeyValueStore::drainAll() {
    // Iterates over a copy: if the strong reference taken below turns out to be the last one, the
    // store's destructor removes its entry from the registry during the loop.
    const auto stores = openStores();
    for (const QWeakPointer<KeyValueStore>& weak : stores) {
        if (QSharedPointer<KeyValueStore> store = weak.toStrongRef())
            store->drain();
    }
}

KeyValueStore::KeyValueStore(const QString& databaseFile)
    : m_file(databaseFile), m_reader(databaseFile), m_writer(new KeyValueStoreWriter(databaseFile, this)) {
    // The signal is emitted on the writer thread; queuing makes takeWriterReport() run in the
    // store's thread. The writer is already running, but nothing has been posted yet, so no report
    // can be missed.
    connect(m_writer, &KeyValueStoreWriter::batchApplied, this, &KeyValueStore::takeWriterReport,
            Qt::QueuedConnection);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &KeyValueStore::drain);
}

KeyValueStore::~KeyValueStore() {
    // Also collects the last report, since queued batchApplied calls still waiting in the event
    // loop are dropped together with this object.
    drain();
    openStores().remove(m_file);
    m_reader.close();
    delete m_writer; // joins the thread; the queue is already empty
}

KeyValueStore::ReadResult KeyValueStore::read(const QString& key) {
    ReadResult result;
    // The order of the three sources matters. With a clear at sequence 5 and a write of "a" at 6
    // still pending, "a" is found here, while "b" is reported missing below although the file may
    // still hold it.
    const auto pending = m_pending.constFind(key);
    if (pending != m_pending.constEnd()) {
        if (!pending->removed) {
            result.status = KeyValueDatabase::ReadStatus::Found;
            result.value = pending->value;
        }
        return result;
    }
    if (m_clearSequence != 0)
        return result;
    result.status = m_reader.read(key, &result.value, &result.error);
    if (result.status == KeyValueDatabase::ReadStatus::Failed)
        result.report = startFailing();
    return result;
}

quint64 KeyValueStore::enqueue(KeyValueRequest::Kind kind, const QString& key, const QString& value,
                               quint64 origin) {
    // Numbering starts at 1, which leaves 0 free to mean no clear in m_clearSequence and no
    // answered request in handle().
    const quint64 sequence = ++m_lastSequence;
    if (kind == KeyValueRequest::Clear) {
        // A clear overrides the older pending changes, so their entries go; the requests
        // themselves stay queued in the writer and run before it.
        m_pending.clear();
        m_clearSequence = sequence;
    } else {
        Pending& entry = m_pending[key];
        entry.sequence = sequence;
        entry.removed = kind == KeyValueRequest::Remove;
        entry.value = value;
    }
    m_writer->post(KeyValueRequest{kind, sequence, origin, key, value});
    return sequence;
}

void KeyValueStore::write(const QString& key, const QString& value, quint64 origin) {
    enqueue(KeyValueRequest::Write, key, value, origin);
}

QString KeyValueStore::writeAndWait(const QString& key, const QString& value, quint64 origin) {
    const quint64 sequence = enqueue(KeyValueRequest::Write, key, value, origin);
    // Waits for the earlier requests too, since the writer keeps their order. The failure is then
    // picked out by sequence, and handle() gets that number so that it is not announced a second
    // time.
    m_writer->drain();
    const KeyValueReport report = m_writer->takeReport();
    QString error;
    for (const KeyValueFailure& failure : report.failures) {
        if (failure.sequence == sequence)
            error = failure.error;
    }
    handle(report, sequence);
    return error;
}

void KeyValueStore::remove(const QString& key, quint64 origin) {
    enqueue(KeyValueRequest::Remove, key, QString(), origin);
}

void KeyValueStore::clear(quint64 origin) {
    enqueue(KeyValueRequest::Clear, QString(), QString(), origin);
}

void KeyValueStore::drain() {
    m_writer->drain();
    handle(m_writer->takeReport(), 0);
}

void KeyValueStore::takeWriterReport() {
    handle(m_writer->takeReport(), 0);
}

bool KeyValueStore::startFailing() {
    const bool first = !m_failing;
    m_failing = true;
    return first;
}

void KeyValueStore::handle(const KeyValueReport& report, quint64 answeredSequence) {
    // A key written at 3 and again at 7 has one entry with sequence 7, so a report up to 5 keeps
    // it. Failed requests count as handled as well: their entries go, and reads return to what the
    // file holds.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->sequence <= report.appliedUpTo)
            it = m_pending.erase(it);
        else
            ++it;
    }
    if (m_clearSequence != 0 && m_clearSequence <= report.appliedUpTo)
        m_clearSequence = 0;

    // A report taken again after a drain repeats the same number. Without this check it would end
    // a failing run, such as one begun by a read, though no new batch was applied.
    const bool progressed = report.appliedUpTo > m_lastApplied;
    m_lastApplied = report.appliedUpTo;
    if (report.failures.empty()) {
        if (progressed)
            m_failing = false; // the database takes changes again
        return;
    }
    for (const KeyValueFailure& failure : report.failures) {
        // The caller of writeAndWait reports its own failure.
        if (failure.sequence == answeredSequence || !startFailing())
            continue;
        if (m_origins.contains(failure.origin))
            emit requestFailed(failure.origin, failure.kind, failure.key, failure.error);
        else
            qWarning().noquote() << "KeyValueStore: WARNING:" << kindName(failure.kind) << "the key"
                                 << failure.key << "in" << m_file << "failed:" << failure.error;
    }
}
