// Benchmark: one scene of 1,000 Images and 1,000 Rectangles that QML animations move every frame,
// drawn by the cocos renderer (bridge + kit, headless GLES 1.1) and by the QML renderer (Qt Quick's
// software renderer, frame rendered with grabWindow), in one run. Prints the cost per frame of each
// and their ratio, and the bridge's own share: collecting 1,000 moves and applying them in the tick.
#include "BridgeHarness.h"
#include "Cocos2DWrapper.h"
#include "FixedStepAnimationDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtDebug>

#include <cstdio>

#include <cocos2d.h>

namespace {

const int kFrames = 300;
const int kWarmUp = 20;

// Written out item by item: the bridge mirrors the items declared in the document (a Repeater's
// delegates would be handed to it one by one, as games do with items made at run time).
QString scene(const QString& png) {
    QString qml = QStringLiteral("import QtQuick 2.0\nimport Lumo 1.0\n"
                                 "Rectangle { width: 480; height: 320; color: \"black\"\n");
    for (int i = 0; i < 1000; ++i)
        qml += QStringLiteral(
                   "Image { source: \"file://%1\"; width: 16; height: 16; y: %2\n"
                   "  NumberAnimation on x { from: 0; to: 460; duration: %3; loops: Animation.Infinite } }\n")
                   .arg(png)
                   .arg((i * 7) % 300)
                   .arg(2000 + i);
    for (int i = 0; i < 1000; ++i)
        qml += QStringLiteral(
                   "Rectangle { color: \"#80c040\"; width: 8; height: 8; x: %1\n"
                   "  NumberAnimation on y { from: 0; to: 310; duration: %2; loops: Animation.Infinite } }\n")
                   .arg((i * 13) % 470)
                   .arg(1500 + i);
    return qml + QStringLiteral("}\n");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("SDL_VIDEODRIVER", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(200, 80, 40));
    const QString png = QStringLiteral(LUMO_BINARY_DIR "/bench-bridge.png");
    picture.save(png);
    const QString qml = scene(png);

    double cocosMs = 0, tickUs = 0, collectUs = 0;
    {
        BridgeHarness h(480, 320);
        if (!h.ok())
            return 1;
        QQuickItem* root = h.load(qml);
        if (!root)
            return 1;
        h.frames(kWarmUp);
        QElapsedTimer timer;
        timer.start();
        h.frames(kFrames);
        cocosMs = double(timer.nsecsElapsed()) / 1e6 / kFrames;

        // The bridge alone: 1,000 items report a move, then the tick applies them.
        QList<QQuickItem*> items;
        for (QQuickItem* child : root->childItems())
            if (h.wrapper()->getNodeFromObject(child) && items.size() < 1000)
                items << child;
        const int rounds = 200;
        qint64 collect = 0, tick = 0;
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            for (QQuickItem* item : std::as_const(items)) {
                h.wrapper()->updateItemPosition(item);
                h.wrapper()->updateItemPosition(item); // x and y: coalesced
            }
            collect += timer.nsecsElapsed();
            timer.restart();
            h.wrapper()->frameTick(0);
            tick += timer.nsecsElapsed();
        }
        collectUs = double(collect) / 1e3 / rounds * 1000.0 / double(items.size());
        tickUs = double(tick) / 1e3 / rounds * 1000.0 / double(items.size());
        std::printf("mirrored items: %d nodes\n", h.wrapper()->registeredNodeCount());
    }

    double qmlMs = 0;
    {
        QQuickView view;
        view.resize(480, 320);
        auto* driver = new FixedStepAnimationDriver(&view);
        driver->install();
        QString document = qml;
        document.remove(QStringLiteral("import Lumo 1.0"));
        QQmlComponent component(view.engine());
        component.setData(document.toUtf8(),
                          QUrl::fromLocalFile(QStringLiteral(LUMO_BINARY_DIR "/bench.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (!root) {
            qWarning() << component.errors();
            return 1;
        }
        root->setParentItem(view.contentItem());
        auto frame = [&] {
            driver->advance(1.0 / 60);
            QCoreApplication::processEvents();
            (void)view.grabWindow();
        };
        for (int i = 0; i < kWarmUp; ++i)
            frame();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kFrames; ++i)
            frame();
        qmlMs = double(timer.nsecsElapsed()) / 1e6 / kFrames;
        driver->uninstall();
        delete root;
    }

    std::printf("cocos renderer: %.3f ms per frame\n", cocosMs);
    std::printf("qml renderer:   %.3f ms per frame (software renderer, frame read back with grabWindow)\n",
                qmlMs);
    std::printf("ratio cocos / qml: %.3f\n", cocosMs / qmlMs);
    std::printf("bridge per 1,000 moving items: collection %.1f us, frame tick %.1f us\n", collectUs, tickUs);
    return 0;
}
