#pragma once

#include <QList>
#include <QObject>
#include <QSize>

// Stands in for the "LumoApplication" context property: records the window sizes the game window asks
// for and answers reshape with a chosen result.
class FakeLumoApplication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QList<QSize> updatedSizes;
    QList<QSize> reshapedSizes;
    bool reshapeResult = true;

public slots:
    void updateWindowSize(QSize size) { updatedSizes.append(size); }
    bool reshape(QSize size) {
        reshapedSizes.append(size);
        return reshapeResult;
    }
};
