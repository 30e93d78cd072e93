#pragma once

#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class KeyValueStore;

// The native part of one Storage component (QML type StorageBackend): the instance's private cache
// of JSON texts and its link to the shared KeyValueStore of its database. The QML side turns values
// into compact JSON text (JSON.stringify) and back; this class stores texts only.
//
// The database file is "<offline storage path of the QML engine>/<databaseName>.sqlite" (a name with
// characters other than letters, digits, "-", "_" and "." is replaced by its MD5 hash), or below
// AppDataLocation + "/storage" without an engine. Nothing is opened before the first call.
class StorageBackend : public QObject {
    Q_OBJECT
    // Full database name, e.g. "com.example.game-settings". Fixed once the database was used.
    Q_PROPERTY(QString databaseName READ databaseName WRITE setDatabaseName NOTIFY databaseNameChanged)
    // On: reads and writes are cached and writes are applied in the background.
    // Off: every read goes to the database and setData waits for its write.
    Q_PROPERTY(bool cacheEnabled READ cacheEnabled WRITE setCacheEnabled NOTIFY cacheEnabledChanged)
    // The reason of the last failed setData, for the caller's message.
    Q_PROPERTY(QString lastError READ lastError)
    // Path of the database file; empty before the first use.
    Q_PROPERTY(QString databaseFile READ databaseFile)
public:
    explicit StorageBackend(QObject* parent = nullptr);
    ~StorageBackend() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    bool cacheEnabled() const { return m_cacheEnabled; }
    void setCacheEnabled(bool enabled);
    QString lastError() const { return m_lastError; }
    QString databaseFile() const;

    // The JSON text stored for key; undefined when none is stored; null when the database failed.
    Q_INVOKABLE QVariant getData(const QString& key);
    // true when the write was accepted (or the cache already holds this text); false on a failed
    // synchronous write (cache off), with lastError set.
    Q_INVOKABLE bool setData(const QString& key, const QString& jsonText);
    // Stores under key the text prefix + middle + suffix, as setData does; middle is a text or a
    // JsonTextHandle (a large text made natively, which never becomes a script string).
    Q_INVOKABLE bool setDataAround(const QString& key, const QString& prefix, const QVariant& middle,
                                   const QString& suffix);
    Q_INVOKABLE void clearData(const QString& key);
    Q_INVOKABLE void clearAll();
    // Blocks until every change requested so far is in the file.
    Q_INVOKABLE void flush();
    // true while a change requested so far (by any user of the database) has not been applied to the
    // file. Learnt from the writer's reports, which the GUI thread takes from its event queue.
    Q_INVOKABLE bool hasUnwrittenChanges();

signals:
    void databaseNameChanged();
    void cacheEnabledChanged();
    // A database failure the caller learns of later: code 10 (reading) or 11 (changing), the request
    // ("getValue", "setValue", "clearValue", "clearAll") and a message without any stored value.
    void failed(int code, const QString& requestType, const QString& message);

private:
    KeyValueStore* store();
    void onStoreFailure(quint64 origin, int kind, const QString& key, const QString& error);

    const quint64 m_id;
    QString m_databaseName;
    bool m_cacheEnabled = true;
    QString m_lastError;
    QHash<QString, QString> m_cache;
    QSharedPointer<KeyValueStore> m_store;
};
