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

private:
    QString m_mainQmlFile;
    ScreenOrientation m_orientation = ScreenOrientationAuto;
};
