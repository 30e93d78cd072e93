// Test harness of the render bridge: the kit window offscreen, a hidden QQuickView, the wrapper and
// the root layer, as the application sets them up. Loads a QML document from a string, mirrors it,
// runs frames with a fixed dt through the director and reads the drawn pixels back (top row first).
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <memory>

class Cocos2DWrapper;
class EngineScene;
class FixedStepAnimationDriver;
class QQuickItem;
class QQuickView;

namespace cocos2d {
class CCNode;
}

class BridgeHarness {
public:
    // Opens the kit window of width x height points; ok() tells whether that worked.
    BridgeHarness(int width, int height);
    ~BridgeHarness();
    bool ok() const { return m_ok; }

    // Loads the QML document (imports QtQuick and Lumo 1.0) and mirrors it; null on errors (logged).
    // Relative URLs in it resolve against url (by default a file in the build folder).
    QQuickItem* load(const QString& qml, const QUrl& url = QUrl());
    // Destroys the loaded document (its items let go of their nodes), so that another can be loaded.
    void unload();
    // Runs frames of dt seconds: Qt events, QML animations, the bridge's tick, actions, drawing.
    void frames(int count, double dt = 1.0 / 60);
    // Draws the scene once more and reads it back; saved as LUMO_BINARY_DIR/bridge-<name>.png.
    QImage grab(const char* name = nullptr);
    // The same document drawn by Qt Quick's software renderer (the QML renderer), without the Lumo
    // import; saved as bridge-<name>.png.
    static QImage grabQmlRenderer(const QString& qml, int width, int height, const char* name = nullptr);

    // A click of the kit window's mouse (touch id 0), window points with y down.
    void press(QPointF at);
    void release(QPointF at);

    Cocos2DWrapper* wrapper() const { return m_wrapper; }
    QQuickView* view() const { return m_view.get(); }
    QQuickItem* root() const { return m_root; }
    cocos2d::CCNode* nodeOf(QQuickItem* item) const;
    QQuickItem* find(const char* objectName) const;

private:
    void touch(int phase, QPointF at);

    bool m_ok = false;
    int m_width, m_height;
    std::unique_ptr<QQuickView> m_view;
    Cocos2DWrapper* m_wrapper = nullptr;
    FixedStepAnimationDriver* m_driver = nullptr;
    EngineScene* m_layer = nullptr;
    QQuickItem* m_root = nullptr;
    double m_dt = 1.0 / 60;
};
