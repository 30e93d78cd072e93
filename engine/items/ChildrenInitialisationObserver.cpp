#include "ChildrenInitialisationObserver.h"

void ChildrenInitialisationObserver::componentComplete() {
    QQuickItem::componentComplete();
    const QObjectList objects = children();
    for (QObject* child : objects) {
        // The component-attached objects (Component.onCompleted / onDestruction) are Qt-internal
        // classes: reach them by name.
        if (!child->inherits("QQmlComponentAttached"))
            continue;
        connect(child, SIGNAL(completed()), this, SLOT(childCompleted()));
        connect(child, SIGNAL(destruction()), this, SLOT(childDestroyed()));
    }
}
