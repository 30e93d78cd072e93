/*
 * Hosts one QML scene at a time for the tests and drives it by hand. load() replaces the scene and
 * empties the log, frames() moves animations and scheduler on by given steps, and evaluate() and
 * logged() read the outcome. Type registration, message handler, animation driver and log are
 * shared by the whole process; engine, scheduler, window and scene belong to one object.
 */
#include "itemstestscene.h"

#include "FixedStepAnimationDriver.h"
#include "InputTypes.h"
#include "MovementTypes.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QtDebug>

namespace {

QtMessageHandler g_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    ItemsTestScene::messages().append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

FixedStepAnimationDriver* animationDriver() {
    static FixedStepAnimationDriver* driver = nullptr;
    if (!driver) {
        driver = new FixedStepAnimationDriver();
        driver->install();
    }
    return driver;
}

} // namespace

QStringList& ItemsTestScene::messages() {
    static QStringList lines;
    return lines;
}

ItemsTestScene::ItemsTestScene(bool withScheduler) {
    // Once per process: installing the handler twice would store recordMessage as its own
    // predecessor and make it call itself without end.
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(lumo_qml);
        registerMovementTypes("Lumo");
        registerInputTypes("Lumo");
        g_previousHandler = qInstallMessageHandler(recordMessage);
        animationDriver();
        registered = true;
    }
    m_engine.addImportPath(QStringLiteral("qrc:/qml"));
    if (withScheduler)
        m_engine.rootContext()->setContextProperty(QStringLiteral("lumoScheduler"), &m_scheduler);
    m_window.reset(new QQuickWindow);
    m_window->resize(320, 240);
}

ItemsTestScene::~ItemsTestScene() {
    // The scene must go while its window and engine still exist.
    clear();
}

void ItemsTestScene::clear() {
    delete m_root;
    m_root = nullptr;
    // Runs pending deleteLater() calls now, not during the next scene.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ItemsTestScene::load(const QByteArray& qml) {
    clear();
    // Comes after clear(), so that messages from the old scene's teardown are dropped too.
    messages().clear();
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("file:///items-test.qml")));
    QObject* object = component.beginCreate(m_engine.rootContext());
    m_root = qobject_cast<QQuickItem*>(object);
    if (!m_root) {
        delete object;
        qWarning() << component.errors();
        return false;
    }
    component.completeCreate();
    // Sets the visual parent alone; m_root is still deleted by clear().
    m_root->setParentItem(m_window->contentItem());
    QCoreApplication::processEvents();
    return true;
}

void ItemsTestScene::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents();
        animationDriver()->advance(dt);
        m_scheduler.update(dt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QVariant ItemsTestScene::evaluate(const QString& expression) const {
    // Needs a loaded scene: the root gives the expression its context.
    QQmlExpression e(qmlContext(m_root), m_root, expression);
    const QVariant result = e.evaluate();
    if (e.hasError())
        qWarning() << e.error().toString();
    return result;
}

int ItemsTestScene::logged(const QString& text) const {
    int n = 0;
    for (const QString& line : std::as_const(messages())) {
        if (line.contains(text))
            ++n;
    }
    return n;
}
