/*
 * Sets up the game's Quick view, turns file names into URLs for loading and keeps a hidden view's
 * root item at the view's size.
 */
#include "QmlApplicationViewer.h"

#include <QQmlEngine>
#include <QQuickItem>

QmlApplicationViewer::QmlApplicationViewer(QWindow* parent) : QQuickView(parent) {
    // The engine merely emits quit() when QML calls Qt.quit(); without this connection the call
    // would not close the window.
    connect(engine(), &QQmlEngine::quit, this, &QWindow::close);
    setResizeMode(QQuickView::SizeRootObjectToView);
}

void QmlApplicationViewer::addImportPath(const QString& path) {
    engine()->addImportPath(path);
}

QUrl QmlApplicationViewer::urlForFile(const QString& file) {
    if (file.startsWith(QLatin1String("qrc:")))
        return QUrl(file);
    // ":/main.qml" becomes "qrc:/main.qml"; fromLocalFile() would make a file URL of it, which
    // does not reach the resources.
    if (file.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + file);
    return QUrl::fromLocalFile(file);
}

void QmlApplicationViewer::resizeWithRootItem(QQuickView* view, QSize size) {
    if (!view)
        return;
    view->resize(size);
    QQuickItem* root = view->rootObject();
    if (root && !view->isVisible() && view->resizeMode() == QQuickView::SizeRootObjectToView)
        root->setSize(QSizeF(size));
}

void QmlApplicationViewer::setMainQmlFile(const QString& file) {
    m_mainQmlFile = file;
    setSource(urlForFile(file));
}

void QmlApplicationViewer::setOrientation(ScreenOrientation orientation) {
    m_orientation = orientation;
}

void QmlApplicationViewer::showExpanded() {
    show();
}
