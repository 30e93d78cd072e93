#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QTimer;

// The engine's one system object, published to QML as "system": platform and build facts, the
// game's configuration file, the engine's JSON text, pausing the timers and animations under an
// item, device identity and screenshots. GUI thread only.
//
// Ownership: a child of the application object, which creates it first. It keeps only guarded
// references to the timers and animations it paused.
class System : public QObject {
    Q_OBJECT
    Q_PROPERTY(Platform platform READ platform CONSTANT)
    Q_PROPERTY(bool debugBuild READ debugBuild CONSTANT)
    Q_PROPERTY(bool publishBuild READ publishBuild CONSTANT)
    Q_PROPERTY(
        bool logOutputEnabled READ logOutputEnabled WRITE setLogOutputEnabled NOTIFY logOutputEnabledChanged)
    Q_PROPERTY(bool cocosRenderer READ cocosRenderer)
    Q_PROPERTY(bool desktopPlatform READ desktopPlatform CONSTANT)
    Q_PROPERTY(ScreenOrientation screenOrientation READ screenOrientation CONSTANT)
    Q_PROPERTY(int maxTextureSize READ maxTextureSize)
    Q_PROPERTY(bool gamePaused READ gamePaused NOTIFY gamePausedChanged)
    Q_PROPERTY(QString macAddress READ macAddress CONSTANT)
    Q_PROPERTY(QString UDID READ udid CONSTANT)
    Q_PROPERTY(QString installationId READ installationId CONSTANT)

public:
    enum Platform {
        Unknown = 0,
        IOS = 1,
        Android = 2,
        Mac = 3,
        Windows = 4,
        Symbian = 5,
        Meego = 6,
        Linux = 7,
        BlackBerry = 8
    };
    Q_ENUM(Platform)

    enum ScreenOrientation {
        ScreenOrientationPortrait = 0,
        ScreenOrientationLandscape = 1,
        ScreenOrientationAuto = 2,
        ScreenOrientationSensorPortrait = 3,
        ScreenOrientationSensorLandscape = 4
    };
    Q_ENUM(ScreenOrientation)

    // Reads "orientation" and "stage" from the configuration and applies the initial log switch.
    explicit System(QObject* parent = nullptr);
    ~System() override;

    Platform platform() const;
    bool debugBuild() const;
    bool desktopPlatform() const;
    bool publishBuild() const { return m_publishBuild; }
    bool logOutputEnabled() const { return m_logOutputEnabled; }
    // In a publish build only switching off is accepted. Installs the message handler on every call.
    void setLogOutputEnabled(bool enabled);
    bool cocosRenderer() const { return m_cocosRenderer; }
    // Called by the application whenever its cocos renderer is switched on or off.
    void setCocosRenderer(bool enabled) { m_cocosRenderer = enabled; }
    ScreenOrientation screenOrientation() const { return m_screenOrientation; }
    // Largest texture side in pixels the graphics driver accepts: from the kit's context when one is
    // current, otherwise from a GLES context made once, on first use, for this question alone.
    int maxTextureSize() const;
    bool gamePaused() const { return m_gamePaused; }
    QString macAddress() const { return m_macAddress; }
    QString udid() const { return m_udid; }
    // A random 128-bit identifier of this installation, as 32 lower-case hexadecimal digits, drawn from
    // the system's cryptographic random source on first use and kept in the platform settings store
    // under "installationId". Online services identify the player by this value: UDID is a short hash
    // of a hardware address that others can guess or see on the local network.
    QString installationId() const;

    // Points the configuration at this file ahead of the default places ("qml/config.json" beside
    // the executable, then ":/qml/config.json"). Empty removes it. Clears the process-wide cache.
    static void setConfigFile(const QString& path);
    // The device identifier of a hardware address: decimal text of its 28-bit shift/xor hash.
    static QString udidForAddress(const QString& macAddress);

    // Value of the top-level key of the configuration file; undefined when missing.
    Q_INVOKABLE QVariant getConfigValue(const QString& configPath);

    Q_INVOKABLE QVariantMap parse(const QString& stringData);

    Q_INVOKABLE QString stringify(const QVariant& data);
    Q_INVOKABLE QString stringify(const QVariant& data, const QStringList& includes);
    // URLs are written relative to the folder of the QML document that created sourceObject.
    Q_INVOKABLE QString stringify(const QVariant& data, const QStringList& includes, QObject* sourceObject);
    Q_INVOKABLE QString stringifyWithBasePath(const QVariant& data);
    Q_INVOKABLE QString stringifyWithBasePath(const QVariant& data, const QStringList& includes);
    Q_INVOKABLE QString stringifyWithBasePath(const QVariant& data, const QStringList& includes,
                                              const QString& basePath);
    Q_INVOKABLE QString stringifyObject(QObject* data);
    Q_INVOKABLE QString stringifyObject(QObject* data, const QStringList& includedProperties);
    Q_INVOKABLE QVariantMap jsonMapWithPropertiesResolved(const QVariant& data, const QStringList& includes);
    Q_INVOKABLE QVariantMap jsonMapForObjectWithPropertiesResolved(const QVariant& data,
                                                                   const QStringList& includes,
                                                                   QObject* sourceObject);

    Q_INVOKABLE QString typeOf(const QVariant& value);
    // True when propertyName names a writable property of object that holds no binding.
    Q_INVOKABLE bool isPropertySerializableAtPooling(QObject* object, const QString& propertyName);
    Q_INVOKABLE void outputDeclarativePropertyInformation(QObject* object, const QString& propertyName);
    Q_INVOKABLE bool isPlatform(Platform platform) const { return platform == this->platform(); }

    // Stops the running timers and pauses the running animations below object, and remembers them.
    Q_INVOKABLE void pauseGameForObject(QObject* object);
    // Restarts what the pauses since the last resume stopped; objects destroyed meanwhile are skipped.
    Q_INVOKABLE void resumeGameForObject(QObject* object);

    // "x,y" to a point; anything else gives (0, 0).
    Q_INVOKABLE QPointF pointFFromString(const QString& source);

    // Writes a PNG of the window region (window pixels, from the top left) to fileName below the
    // user's documents folder. Names that climb out of that folder are refused.
    Q_INVOKABLE void captureScreenshot(const QString& fileName, qreal x, qreal y, qreal with, qreal height);

signals:
    void logOutputEnabledChanged();
    void gamePausedChanged();

private:
    // Reads and parses the configuration when the cache is empty.
    static const QVariantMap& configuration();
    // JSON text to a map, logging the reader's message on malformed text.
    static QVariantMap parseText(const QString& text);
    // Checks a screenshot request and makes its folders; the absolute file path, or empty when refused.
    static QString screenshotPath(const QString& fileName, qreal x, qreal y, qreal with, qreal height);
    static QString basePathOf(QObject* object);
    static QString firstHardwareAddress();
    void setGamePaused(bool paused);

    bool m_publishBuild = false;
    bool m_logOutputEnabled = false;
    bool m_cocosRenderer = false;
    bool m_gamePaused = false;
    ScreenOrientation m_screenOrientation = ScreenOrientationAuto;
    QString m_macAddress;
    mutable QString m_installationId;
    QString m_udid;

    QList<QPointer<QTimer>> m_pausedTimers;
    QList<QPointer<QObject>> m_pausedQmlTimers;
    QList<QPointer<QObject>> m_pausedAnimations;
};
