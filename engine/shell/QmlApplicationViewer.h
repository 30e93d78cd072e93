#pragma once

#include <QQuickView>

// The QML view of a game. It sizes the root item to the view, closes when QML calls Qt.quit() and
// loads its main file as a local-file (or resource) URL.
class QmlApplicationViewer : public QQuickView {
    Q_OBJECT
public:
    enum ScreenOrientation {
        ScreenOrientationLockPortrait,
        ScreenOrientationLockLandscape,
        ScreenOrientationAuto
    };

    explicit QmlApplicationViewer(QWindow* parent = nullptr);

    void addImportPath(const QString& path);
    // Stores the file and loads it. Resource paths (":/...") are loaded as "qrc:" URLs.
    void setMainQmlFile(const QString& file);
    // Desktop windows have no orientation lock; the value is kept for the platforms that do.
    void setOrientation(ScreenOrientation orientation);
    ScreenOrientation orientation() const { return m_orientation; }
    void showExpanded();

    static QUrl urlForFile(const QString& file);
    // Resizes view to size (pixels) and its root item with it when the view sizes its root to itself.
    // A shown view does that on its resize event; a hidden one (the cocos renderer's) gets none, so the
    // root item is sized here as the view would.
    static void resizeWithRootItem(QQuickView* view, QSize size);

private:
    QString m_mainQmlFile;
    ScreenOrientation m_orientation = ScreenOrientationAuto;
};
