#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// Stands in for the "cocosWrapper" context property of the cocos renderer: records the items handed to
// it and the content scale factors it is given, and raises the pause and resume signals on demand.
class FakeCocosWrapper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QList<QPointer<QObject>> createdTrees;
    QList<qreal> contentScaleFactors;

public slots:
    void createCocosTreeFromQmlTree(QObject* item) { createdTrees.append(item); }
    void setLumoContentScaleFactor(qreal scaleFactor) { contentScaleFactors.append(scaleFactor); }

signals:
    void applicationPaused();
    void applicationResumed();
};
