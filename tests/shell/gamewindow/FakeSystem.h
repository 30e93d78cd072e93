#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>

// Stands in for the "system" context property: the build and platform flags, the texture limit, the
// configuration identifier and the two services the game window calls. Records the calls so that tests can
// check them. Also registered as the uncreatable "System" type so that QML reads its enumerations.
class FakeSystem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool desktopPlatform MEMBER desktopPlatform CONSTANT)
    Q_PROPERTY(bool debugBuild MEMBER debugBuild CONSTANT)
    Q_PROPERTY(bool publishBuild MEMBER publishBuild CONSTANT)
    Q_PROPERTY(int maxTextureSize MEMBER maxTextureSize CONSTANT)
    Q_PROPERTY(int screenOrientation MEMBER screenOrientation CONSTANT)

public:
    enum Platform { Unknown, IOS, Android, Mac, Windows, Symbian, Meego, Linux, BlackBerry };
    Q_ENUM(Platform)
    enum ScreenOrientation {
        ScreenOrientationPortrait,
        ScreenOrientationLandscape,
        ScreenOrientationAuto,
        ScreenOrientationSensorPortrait,
        ScreenOrientationSensorLandscape
    };
    Q_ENUM(ScreenOrientation)

    using QObject::QObject;

    Q_INVOKABLE QVariant getConfigValue(const QString& key) const {
        return key == QLatin1String("identifier") ? QVariant(QStringLiteral("net.lumo.gamewindowtest"))
                                                  : QVariant();
    }
    Q_INVOKABLE bool isPlatform(int value) const { return value == platform; }
    Q_INVOKABLE void pauseGameForObject(QObject* object) { pausedObjects.append(object); }
    Q_INVOKABLE void captureScreenshot(const QString& fileName, double x, double y, double width,
                                       double height) {
        screenshotNames.append(fileName);
        screenshotRects.append(QRectF(x, y, width, height));
    }

    bool desktopPlatform = true;
    bool debugBuild = false;
    bool publishBuild = false;
    int maxTextureSize = 8192;
    int screenOrientation = ScreenOrientationLandscape;
    int platform = Linux;

    QList<QPointer<QObject>> pausedObjects;
    QStringList screenshotNames;
    QList<QRectF> screenshotRects;
};
