#pragma once

#include <QQuickItem>

// The native base of the GameWindow component: the root item of every game. Holds the window settings
// that the render bridge copies to the cocos window every frame (fullscreen, the three window buttons
// and the sizing border) and switches the director's FPS label. When its component completes it
// publishes itself as the context property "rootGameWindow" of its engine's root context, which the
// scenes and the bridge use to find it. Owned by the QML engine like any other item.
class GameWindowItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(bool minimizeable READ minimizeable WRITE setMinimizeable NOTIFY minimizeableChanged)
    Q_PROPERTY(bool maximizeable READ maximizeable WRITE setMaximizeable NOTIFY maximizeableChanged)
    Q_PROPERTY(bool resizeable READ resizeable WRITE setResizeable NOTIFY resizeableChanged)

public:
    explicit GameWindowItem(QQuickItem* parent = nullptr);

public slots:
    // True while the cocos window covers the whole screen. Default false.
    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);
    // The window has a minimise button. Default true.
    bool minimizeable() const { return m_minimizeable; }
    void setMinimizeable(bool minimizeable);
    // The window has a maximise button. Default false.
    bool maximizeable() const { return m_maximizeable; }
    void setMaximizeable(bool maximizeable);
    // The window has a sizing border. Default false.
    bool resizeable() const { return m_resizeable; }
    void setResizeable(bool resizeable);

    // Shows or hides the cocos director's own FPS label. Does nothing while the director has no GL view
    // (QML renderer, or before the cocos window exists).
    void setDisplayFPS(bool displayFPS);

signals:
    void fullscreenChanged();
    void minimizeableChanged();
    void maximizeableChanged();
    void resizeableChanged();

protected:
    void componentComplete() override;

private:
    bool m_fullscreen = false;
    bool m_minimizeable = true;
    bool m_maximizeable = false;
    bool m_resizeable = false;
};
