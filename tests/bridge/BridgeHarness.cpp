/*
 * Runs the Cocos director and a QQuickView side by side so that a test can load QML, step time by
 * hand and look at the resulting pixels. The constructor links them through the wrapper, load()
 * has the wrapper mirror the QML tree into nodes under the root layer, and frames() drives the
 * director, which takes its time step from m_dt. Touches go straight to the wrapper, and grab()
 * reads what the director's scene draws. Check ok() before anything else, since a failed window
 * leaves the view and the wrapper null.
 */
#include "BridgeHarness.h"

#include "BridgeTypes.h"
#include "Cocos2DWrapper.h"
#include "EngineScene.h"
#include "FixedStepAnimationDriver.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtDebug>

#include <cocos2d.h>

using namespace cocos2d;

BridgeHarness::BridgeHarness(int width, int height) : m_width(width), m_height(height) {
    registerBridgeTypes("Lumo", false);
    CCEGLView& window = CCEGLView::sharedOpenGLView();
    if (!window.Create("bridge test", width, height))
        return;
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&window);
    director->setProjection(CCDirector::kCCDirectorProjection2D);
    // The lambda reads m_dt at each call, so frames() can change the step without setting the
    // source again. It captures this, so the harness must outlive the director's use of it.
    director->setDeltaTimeSource([this] { return m_dt; });

    m_view = std::make_unique<QQuickView>();
    m_view->resize(width, height);
    m_wrapper = new Cocos2DWrapper(m_view.get(), nullptr);
    // Set before a document is created, so that its bindings can find the name from the start.
    m_view->rootContext()->setContextProperty(QStringLiteral("cocosWrapper"), m_wrapper);
    window.setListener(m_wrapper);
    m_driver = new FixedStepAnimationDriver(m_wrapper);
    m_driver->install();

    CCScene* scene = CCScene::node();
    m_layer = EngineScene::node();
    scene->addChild(m_layer, 0, 0);
    m_layer->setAnimationDriver(m_driver);
    m_wrapper->adoptRootLayer(m_layer);
    director->runWithScene(scene);
    // Set last: the destructor tears the director and the window down only after a complete setup.
    m_ok = true;
}

BridgeHarness::~BridgeHarness() {
    // Same order as the application: QML tree first (its items let go of their nodes), then the
    // bridge, then the director and the window.
    delete m_root;
    m_root = nullptr;
    // Items queued with deleteLater() would otherwise wait for an event loop; this destroys them
    // while the wrapper still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Null when the window could not be opened. The driver is uninstalled before the wrapper it
    // was made with goes away.
    if (m_driver)
        m_driver->uninstall();
    delete m_wrapper;
    m_view.reset();
    if (m_ok) {
        CCDirector::purgeSharedDirector();
        CCEGLView::sharedOpenGLView().release();
    }
}

// Does not delete an earlier document, so call unload() before loading another. The default URL
// need not name an existing file: it only gives relative URLs a base.
QQuickItem* BridgeHarness::load(const QString& qml, const QUrl& url) {
    QQmlComponent component(m_view->engine());
    component.setData(qml.toUtf8(),
                      url.isEmpty() ? QUrl::fromLocalFile(QStringLiteral(LUMO_BINARY_DIR "/bridge-test.qml"))
                                    : url);
    QObject* object = component.create(m_view->rootContext());
    m_root = qobject_cast<QQuickItem*>(object);
    if (!m_root) {
        qWarning() << "BridgeHarness: cannot load the document:" << component.errors();
        // The object is non-null here when the document's root is not an Item; deleting null is
        // harmless.
        delete object;
        return nullptr;
    }
    // This sets the visual parent only. Ownership stays with the harness, which deletes the root
    // in unload() or the destructor.
    m_root->setParentItem(m_view->contentItem());
    m_wrapper->setInitialised(true);
    m_wrapper->createCocosTreeFromQmlTree(m_root);
    m_wrapper->setAppStarted(true);
    return m_root;
}

void BridgeHarness::unload() {
    delete m_root;
    m_root = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// No wall-clock time is waited for: frames(10, 0.1) advances one second in ten steps. The step
// stays in m_dt afterwards.
void BridgeHarness::frames(int count, double dt) {
    m_dt = dt;
    for (int i = 0; i < count; ++i)
        CCDirector::sharedDirector()->mainLoop();
}

QImage BridgeHarness::grab(const char* name) {
    // The scene is visited directly rather than through mainLoop(), so no time passes, and the
    // buffers have to be cleared here first.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    CCDirector::sharedDirector()->getRunningScene()->visit();
    QImage image(m_width, m_height, QImage::Format_RGBA8888);
    // Rows of four-byte pixels are already multiples of 4, so GL adds no padding and the rows
    // match those of the QImage.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // GL delivers the bottom row first; the flip makes y = 0 the top row, as in QML. RGB32 drops
    // the alpha left in the framebuffer.
    image = image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
    if (name)
        image.save(QStringLiteral(LUMO_BINARY_DIR "/bridge-%1.png").arg(QLatin1String(name)));
    return image;
}

QImage BridgeHarness::grabQmlRenderer(const QString& qml, int width, int height, const char* name) {
    QQuickView view;
    view.setColor(Qt::black);
    view.resize(width, height);
    QString document = qml;
    // Without this import, names such as Image resolve to Qt Quick's own types instead of the
    // engine's.
    document.remove(QStringLiteral("import Lumo 1.0"));
    QQmlComponent component(view.engine());
    component.setData(document.toUtf8(),
                      QUrl::fromLocalFile(QStringLiteral(LUMO_BINARY_DIR "/bridge-test.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create(view.rootContext()));
    if (!root) {
        qWarning() << "BridgeHarness: cannot load the document:" << component.errors();
        return QImage();
    }
    root->setParentItem(view.contentItem());
    QImage image = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    // The root has no QObject parent, so it is deleted by hand, while its view still exists.
    delete root;
    if (name)
        image.save(QStringLiteral(LUMO_BINARY_DIR "/bridge-%1.png").arg(QLatin1String(name)));
    return image;
}

void BridgeHarness::touch(int phase, QPointF at) {
    auto* t = new CCTouch(0, float(at.x()), float(at.y()));
    CCSet set;
    set.addObject(t);
    // The set holds its own reference, so the touch lives until the set goes out of scope at the
    // end of the function.
    t->release();
    if (phase == 0)
        m_wrapper->touchesBegan(&set);
    else
        m_wrapper->touchesEnded(&set);
}

void BridgeHarness::press(QPointF at) {
    touch(0, at);
}

void BridgeHarness::release(QPointF at) {
    touch(1, at);
}

CCNode* BridgeHarness::nodeOf(QQuickItem* item) const {
    return m_wrapper->getNodeFromObject(item);
}

// Searches the descendants of the root by QObject parent, so the root itself is not found, while
// an item moved with setParentItem() alone still is.
QQuickItem* BridgeHarness::find(const char* objectName) const {
    return m_root ? m_root->findChild<QQuickItem*>(QLatin1String(objectName)) : nullptr;
}
