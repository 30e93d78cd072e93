#pragma once

#include "CCNodeItem.h"

#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QTimer>

#include <array>

// The native base of the item editor's panel (registered as ItemEditorBase): it holds the QML
// components the panel builds its controls from, one per kind of control, and reads colour channels
// for the colour control. Under the cocos renderer it hangs its node into the tree at its first
// event-loop pass, so that the panel's controls are drawn below it.
//
// Ownership: the delegate components are owned by whoever declared them (the panel document); the
// item keeps guarded references only.
class ItemEditor : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(QQmlComponent* contentDelegate READ contentDelegate WRITE setContentDelegate NOTIFY
                   contentDelegateChanged)
    Q_PROPERTY(
        QQmlComponent* groupDelegate READ groupDelegate WRITE setGroupDelegate NOTIFY groupDelegateChanged)
    Q_PROPERTY(QQmlComponent* boolDelegate READ boolDelegate WRITE setBoolDelegate NOTIFY boolDelegateChanged)
    Q_PROPERTY(QQmlComponent* numberDelegate READ numberDelegate WRITE setNumberDelegate NOTIFY
                   numberDelegateChanged)
    Q_PROPERTY(QQmlComponent* stringDelegate READ stringDelegate WRITE setStringDelegate NOTIFY
                   stringDelegateChanged)
    Q_PROPERTY(
        QQmlComponent* pointDelegate READ pointDelegate WRITE setPointDelegate NOTIFY pointDelegateChanged)
    Q_PROPERTY(
        QQmlComponent* colorDelegate READ colorDelegate WRITE setColorDelegate NOTIFY colorDelegateChanged)
    Q_PROPERTY(QQmlComponent* textureDelegate READ textureDelegate WRITE setTextureDelegate NOTIFY
                   textureDelegateChanged)
    Q_PROPERTY(
        QQmlComponent* arrayDelegate READ arrayDelegate WRITE setArrayDelegate NOTIFY arrayDelegateChanged)

public:
    explicit ItemEditor(QQuickItem* parent = nullptr);

    QQmlComponent* contentDelegate() const { return m_delegates[Content]; }
    QQmlComponent* groupDelegate() const { return m_delegates[Group]; }
    QQmlComponent* boolDelegate() const { return m_delegates[Bool]; }
    QQmlComponent* numberDelegate() const { return m_delegates[Number]; }
    QQmlComponent* stringDelegate() const { return m_delegates[String]; }
    QQmlComponent* pointDelegate() const { return m_delegates[Point]; }
    QQmlComponent* colorDelegate() const { return m_delegates[Color]; }
    QQmlComponent* textureDelegate() const { return m_delegates[Texture]; }
    QQmlComponent* arrayDelegate() const { return m_delegates[Array]; }

    // Each setter emits its change signal only when the component really changes.
    void setContentDelegate(QQmlComponent* component) { setDelegate(Content, component); }
    void setGroupDelegate(QQmlComponent* component) { setDelegate(Group, component); }
    void setBoolDelegate(QQmlComponent* component) { setDelegate(Bool, component); }
    void setNumberDelegate(QQmlComponent* component) { setDelegate(Number, component); }
    void setStringDelegate(QQmlComponent* component) { setDelegate(String, component); }
    void setPointDelegate(QQmlComponent* component) { setDelegate(Point, component); }
    void setColorDelegate(QQmlComponent* component) { setDelegate(Color, component); }
    void setTextureDelegate(QQmlComponent* component) { setDelegate(Texture, component); }
    void setArrayDelegate(QQmlComponent* component) { setDelegate(Array, component); }

public slots:
    // A channel of color as a real number from 0 to 1.
    qreal readColorPropertyWithRed(const QColor& color) const { return color.redF(); }
    qreal readColorPropertyWithGreen(const QColor& color) const { return color.greenF(); }
    qreal readColorPropertyWithBlue(const QColor& color) const { return color.blueF(); }
    qreal readColorPropertyWithAlpha(const QColor& color) const { return color.alphaF(); }

signals:
    void contentDelegateChanged();
    void groupDelegateChanged();
    void boolDelegateChanged();
    void numberDelegateChanged();
    void stringDelegateChanged();
    void pointDelegateChanged();
    void colorDelegateChanged();
    void textureDelegateChanged();
    void arrayDelegateChanged();

private slots:
    // Puts the node into the renderer's tree (cocos renderer only).
    void setup();

private:
    enum Delegate { Content, Group, Bool, Number, String, Point, Color, Texture, Array, DelegateCount };
    void setDelegate(Delegate which, QQmlComponent* component);

    std::array<QPointer<QQmlComponent>, DelegateCount> m_delegates;
    QTimer m_setupTimer;
};
