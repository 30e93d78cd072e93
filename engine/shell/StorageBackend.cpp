/*
 * Keeps JSON texts under string keys for QML, on top of a KeyValueStore that is opened on first
 * use. With the cache on, setData() hands the write to the store and returns true at once, and a
 * failure arrives later through onStoreFailure(). With the cache off, it waits for the write and
 * returns its result. Writes, removals and clears carry this object's id, by which it recognises
 * its own failures among those the store reports.
 */
#include "StorageBackend.h"

#include "JsonTextHandle.h"
#include "KeyValueStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// Ids start at 1 and are not reused while the process runs.
quint64 nextId() {
    static quint64 counter = 0;
    return ++counter;
}

// Plain names stay readable: "level_1" gives "level_1.sqlite". Others, such as names with a slash,
// a blank or a leading dot, become the 32 hex digits of their MD5 hash, which fit any file system.
// Changing this rule would make existing databases unreachable under their names.
QString fileNameFor(const QString& databaseName) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$"));
    if (plain.match(databaseName).hasMatch())
        return databaseName + QStringLiteral(".sqlite");
    const QByteArray hash = QCryptographicHash::hash(databaseName.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(hash.toHex()) + QStringLiteral(".sqlite");
}
} // namespace

StorageBackend::StorageBackend(QObject* parent) : QObject(parent), m_id(nextId()) {}

StorageBackend::~StorageBackend() {
    if (m_store)
        m_store->detach(m_id);
    // The last user of a store destroys it, which writes everything still pending.
}

void StorageBackend::setDatabaseName(const QString& name) {
    if (m_databaseName == name)
        return;
    // The file was chosen from the old name when the store was opened, so a new name would no
    // longer match it.
    if (m_store) {
        qWarning().noquote() << "StorageBackend: WARNING: databaseName cannot change after the database"
                             << m_databaseName << "was used";
        return;
    }
    m_databaseName = name;
    emit databaseNameChanged();
}

void StorageBackend::setCacheEnabled(bool enabled) {
    if (m_cacheEnabled == enabled)
        return;
    m_cacheEnabled = enabled;
    // The store has been given these values already, so later reads go there; switching the cache
    // on again starts with an empty one.
    if (!enabled)
        m_cache.clear();
    emit cacheEnabledChanged();
}

// Does not open the store, so the result is empty until the database is first used.
QString StorageBackend::databaseFile() const {
    return m_store ? m_store->databaseFile() : QString();
}

// Opens the store on the first call and returns the same one afterwards. The folder is the QML
// engine's offline storage path; an object without an engine, or an engine without a path, uses
// the application data folder.
KeyValueStore* StorageBackend::store() {
    if (m_store)
        return m_store.data();
    QString folder;
    if (QQmlEngine* engine = qmlEngine(this))
        folder = engine->offlineStoragePath();
    if (folder.isEmpty())
        folder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/storage");
    m_store = KeyValueStore::forFile(QDir(folder).filePath(fileNameFor(m_databaseName)));
    m_store->attach(m_id);
    connect(m_store.data(), &KeyValueStore::requestFailed, this, &StorageBackend::onStoreFailure);
    if (QQmlEngine* engine = qmlEngine(this)) {
        // Qt.quit(): everything written so far must reach the file before the process ends.
        connect(engine, &QQmlEngine::quit, m_store.data(), &KeyValueStore::drain);
        // Qt.exit(code) emits exit() and not quit(), so both need the connection.
        connect(engine, &QQmlEngine::exit, m_store.data(), &KeyValueStore::drain);
    }
    return m_store.data();
}

// QML can tell the outcomes apart: a missing key gives undefined, a failed read gives null.
// Neither is cached, so the next call asks the store again.
QVariant StorageBackend::getData(const QString& key) {
    if (m_cacheEnabled) {
        const auto cached = m_cache.constFind(key);
        if (cached != m_cache.constEnd())
            return *cached;
    }
    const KeyValueStore::ReadResult result = store()->read(key);
    switch (result.status) {
    case KeyValueDatabase::ReadStatus::Found:
        if (m_cacheEnabled)
            m_cache.insert(key, result.value);
        return result.value;
    case KeyValueDatabase::ReadStatus::Missing:
        return QVariant();
    case KeyValueDatabase::ReadStatus::Failed:
        // The store decides through report whether this failure is signalled; null is returned
        // either way.
        if (result.report)
            emit failed(10, QStringLiteral("getValue"),
                        QStringLiteral("ERROR: Storage: the database %1 cannot be read (%2); values are "
                                       "kept in memory for this run")
                            .arg(m_store->databaseFile(), result.error));
        break;
    }
    return QVariant::fromValue(nullptr);
}

bool StorageBackend::setData(const QString& key, const QString& jsonText) {
    if (!m_cacheEnabled) {
        m_lastError = store()->writeAndWait(key, jsonText, m_id);
        return m_lastError.isEmpty();
    }
    const auto cached = m_cache.constFind(key);
    // Writing the text the cache already holds is skipped. After clearData() the entry is gone, so
    // the same text is written again.
    if (cached != m_cache.constEnd() && *cached == jsonText)
        return true;
    m_cache.insert(key, jsonText);
    store()->write(key, jsonText, m_id);
    return true;
}

bool StorageBackend::setDataAround(const QString& key, const QString& prefix, const QVariant& middle,
                                   const QString& suffix) {
    // The middle part is a JsonTextHandle or anything that converts to a string. With the prefix
    // {"a": and the suffix }, a middle of [1,2] is stored as {"a":[1,2]}.
    const JsonTextHandle* handle = qobject_cast<const JsonTextHandle*>(middle.value<QObject*>());
    const QString middleText = handle ? QString() : middle.toString();
    const QString& part = handle ? handle->jsonText() : middleText;
    QString text;
    // Reserved at full length, so appending a long middle part does not reallocate.
    text.reserve(prefix.size() + part.size() + suffix.size());
    text += prefix;
    text += part;
    text += suffix;
    return setData(key, text);
}

void StorageBackend::clearData(const QString& key) {
    // getData() asks the cache first and would go on returning the old value if the entry stayed.
    m_cache.remove(key);
    store()->remove(key, m_id);
}

void StorageBackend::clearAll() {
    m_cache.clear();
    store()->clear(m_id);
}

// Goes through store(), so it opens the database if need be, and databaseName is fixed from then
// on.
void StorageBackend::flush() {
    store()->drain();
}

bool StorageBackend::hasUnwrittenChanges() {
    return store()->hasUnwrittenChanges();
}

void StorageBackend::onStoreFailure(quint64 origin, int kind, const QString& key, const QString& error) {
    // A store can serve several backends; the one that made the request reports its failure.
    if (origin != m_id)
        return;
    switch (kind) {
    case KeyValueRequest::Write:
        emit failed(
            11, QStringLiteral("setValue"),
            QStringLiteral("setValue for key '%1' failed: %2; the value is kept in memory for this run")
                .arg(key, error));
        break;
    case KeyValueRequest::Remove:
        emit failed(11, QStringLiteral("clearValue"),
                    QStringLiteral("clearValue for key '%1' failed: %2").arg(key, error));
        break;
    default:
        emit failed(11, QStringLiteral("clearAll"), QStringLiteral("clearAll failed: %1").arg(error));
        break;
    }
}
