#pragma once

#include <QQuickItem>

// At completion listens to the completed() and destruction() signals of the component-attached
// objects among its child objects. Both slots are hooks without effect.
class ChildrenInitialisationObserver : public QQuickItem {
    Q_OBJECT
public:
    explicit ChildrenInitialisationObserver(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

public slots:
    void childCompleted() {}
    void childDestroyed() {}

protected:
    void componentComplete() override;
};
