// Test helper of the native items: a QML engine with the engine's QML library and the Lumo types, a
// LumoScheduler published as "lumoScheduler", a scene loaded from QML text inside an offscreen Qt Quick
// window, driven by fixed frames, and the log lines written since the scene was loaded.
#pragma once

#include "LumoScheduler.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QScopedPointer>
#include <QStringList>

class QQuickWindow;

class ItemsTestScene {
public:
    // withScheduler false leaves "lumoScheduler" unset, as when no renderer publishes one.
    explicit ItemsTestScene(bool withScheduler = true);
    ~ItemsTestScene();

    // Loads the QML text (imports included); false with the errors printed on failure.
    bool load(const QByteArray& qml);
    // Runs frames of dt seconds each, like the renderers' frame tick: Qt events first, then QML
    // animations by a fixed step, then one scheduler pass.
    void frames(int count, double dt = 0.0166667);

    QQuickItem* root() const { return m_root; }
    template <typename T = QObject> T* find(const char* objectName) const {
        return m_root ? m_root->findChild<T*>(QLatin1String(objectName)) : nullptr;
    }
    QQuickWindow* window() const { return m_window.data(); }
    LumoScheduler& scheduler() { return m_scheduler; }
    QQmlEngine& engine() { return m_engine; }

    // Evaluates a JavaScript expression in the scope of the scene's root (its ids and properties are
    // visible); a script error is logged and gives an invalid value.
    QVariant evaluate(const QString& expression) const;

    // Log lines (warnings and QML console output) since load().
    static QStringList& messages();
    // Number of log lines since load() that contain text.
    int logged(const QString& text) const;

    // Destroys the scene.
    void clear();

private:
    QQmlEngine m_engine;
    LumoScheduler m_scheduler;
    QScopedPointer<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
};
