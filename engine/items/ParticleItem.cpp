/*
 * Runs a cocos2d particle system on behalf of a QML item and keeps it in step with the item's
 * properties. Setters write into m_settings and push the whole set to m_system if one exists;
 * otherwise start() builds the system from the stored values. Values arrive from QML, from code or
 * from a settings file, and m_explicitlySet decides which of them win. Nothing can start until
 * setup() has provided a node for the system to hang below. After that, each step of the system
 * also drives the end timer. Without a kit wrapper, quickFrame() steps the system and
 * updatePaintNode() paints it.
 */
#include "ParticleItem.h"

#include "ItemGeometry.h"
#include "ParticlePainter.h"
#include "QuickFrameDriver.h"
#include "SourcePath.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTransformNode>
#include <QSaveFile>
#include <QtDebug>

#include <cmath>

#include <CCFileUtils.h>
#include <CCParticleSystemQuad.h>
#include <CCPoolManager.h>

using namespace cocos2d;

namespace {
constexpr const char* kItemName = "ParticleItem";
// Settings files larger than this are refused.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// The local file a URL names: resource and relative paths are taken below the kit's resource root.
QString localFile(const QUrl& url) {
    const QString path = SourcePath::fromUrl(url);
    // An empty path is handed back unchanged rather than looked up below the resource root, so
    // that callers such as loadSettingsFile() can recognise it as unusable.
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QString::fromStdString(CCFileUtils::fullPathFromRelativePath(path.toUtf8().constData()));
}

// "x,y" with exactly one comma and two numbers; anything else is (0, 0).
QPointF pointFromText(const QString& text) {
    // Spaces around the numbers are trimmed and the decimal separator is a dot whatever the system
    // locale: " 10 , -5.5" gives (10, -5.5). An empty text, which is also what a JSON value that
    // is not a string turns into, splits into one part and gives (0, 0).
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return QPointF();
    bool okX = false, okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    return okX && okY ? QPointF(x, y) : QPointF();
}

bool equalValues(double a, double b) {
    return a == b;
}
// QPointF's own == compares approximately and would swallow very small changes, so the coordinates
// are compared exactly. Overload resolution prefers this function to the template below.
bool equalValues(const QPointF& a, const QPointF& b) {
    return a.x() == b.x() && a.y() == b.y();
}
template <class T> bool equalValues(const T& a, const T& b) {
    return a == b;
}
} // namespace

// Set-up is put off with a zero-interval timer to the next event loop pass, because while the
// constructor runs the item has neither its QML properties nor its place in the finished scene.
ParticleItem::ParticleItem(QQuickItem* parent) : CCNodeItem(parent) {
    m_setupTimer.setSingleShot(true);
    m_setupTimer.setInterval(0);
    connect(&m_setupTimer, &QTimer::timeout, this, &ParticleItem::setup);
    m_setupTimer.start();
    // x, y and rotation belong to QQuickItem and have no setter here that could apply the
    // explicit-set rule, so their change signals are watched instead.
    connect(this, &QQuickItem::xChanged, this, &ParticleItem::positionOrRotationChanged);
    connect(this, &QQuickItem::yChanged, this, &ParticleItem::positionOrRotationChanged);
    connect(this, &QQuickItem::rotationChanged, this, &ParticleItem::positionOrRotationChanged);
}

ParticleItem::~ParticleItem() {
    if (m_system) {
        // The listener captures this, and the parent node may keep the system alive after this
        // item is gone, so it is cleared before the reference is given back.
        m_system->setStepListener(nullptr);
        m_system->release(); // the node lets go of its child when it goes
        m_system = nullptr;
    }
    if (m_quickHost)
        m_quickHost->release();
    if (m_quickInversion)
        m_quickInversion->release();
}

// Besides answering, this records the name, even when the value turns out to be equal: setting a
// property to its default in QML still protects it from the settings file. For that reason each
// setter calls it first and exactly once per name.
template <class T> bool ParticleItem::acceptChange(const char* name, const T& current, const T& value) {
    const QString key = QLatin1String(name);
    if (m_loadingFile) {
        // Names applied from a file are not recorded, so a file loaded later can replace what an
        // earlier file set, but not what QML or code set.
        if (m_explicitlySet.contains(key))
            return false;
    } else {
        m_explicitlySet.insert(key);
    }
    return !equalValues(current, value);
}

// The field is stored before the running system is updated and the signal sent, so that handlers
// read the new value and see a system that already uses it.
template <class T>
void ParticleItem::setSetting(const char* name, T& field, const T& value, void (ParticleItem::*changed)()) {
    if (!acceptChange(name, field, value))
        return;
    field = value;
    settingsChanged();
    emit(this->*changed)();
}

// The colour's own setter does the storing and updating, and applies the explicit-set rule again
// under the colour's name. Outside file loading, setting startColorAlpha therefore marks
// startColor as set too.
void ParticleItem::setAlpha(const char* name, const QColor& color, qreal alpha,
                            void (ParticleItem::*setColor)(const QColor&), void (ParticleItem::*changed)()) {
    if (!acceptChange(name, qreal(color.alphaF()), alpha))
        return;
    QColor withAlpha = color;
    // Alpha is limited to 0 to 1 before it reaches QColor: 1.5 is stored as 1.0 and -0.2 as 0.0.
    withAlpha.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    (this->*setColor)(withAlpha);
    emit(this->*changed)();
}

// The properties that only store their value and pass it to the running system: one setter each,
// named after its property, applying the explicit-set rule (see setSetting).
#define PARTICLE_SETTING(Setter, Type, name)                                                                 \
    void ParticleItem::Setter(Type value) {                                                                  \
        setSetting(#name, m_settings.name, value, &ParticleItem::name##Changed);                             \
    }
// The alpha of a colour: replaces that colour's alpha through its setter.
#define PARTICLE_ALPHA(Setter, name, color, ColorSetter)                                                     \
    void ParticleItem::Setter(qreal value) {                                                                 \
        setAlpha(#name, m_settings.color, value, &ParticleItem::ColorSetter, &ParticleItem::name##Changed);  \
    }

// The last argument serves as the field of ParticleSettings, the stem of the change signal and the
// key in m_explicitlySet. It must match the Q_PROPERTY name, since settings files address the
// property by that name and applyFileValue() looks it up there.
PARTICLE_SETTING(setEmitterType, int, emitterType)
PARTICLE_SETTING(setGravity, const QPointF&, gravity)
PARTICLE_SETTING(setSpeed, qreal, speed)
PARTICLE_SETTING(setSpeedVariance, qreal, speedVariance)
PARTICLE_SETTING(setRadialAcceleration, qreal, radialAcceleration)
PARTICLE_SETTING(setRadialAccelVariance, qreal, radialAccelVariance)
PARTICLE_SETTING(setTangentialAcceleration, qreal, tangentialAcceleration)
PARTICLE_SETTING(setTangentialAccelVariance, qreal, tangentialAccelVariance)
PARTICLE_SETTING(setMinRadius, qreal, minRadius)
PARTICLE_SETTING(setMinRadiusVariance, qreal, minRadiusVariance)
PARTICLE_SETTING(setMaxRadius, qreal, maxRadius)
PARTICLE_SETTING(setMaxRadiusVariance, qreal, maxRadiusVariance)
PARTICLE_SETTING(setRotatePerSecond, qreal, rotatePerSecond)
PARTICLE_SETTING(setRotatePerSecondVariance, qreal, rotatePerSecondVariance)
PARTICLE_SETTING(setParticleLifespanVariance, qreal, particleLifespanVariance)
PARTICLE_SETTING(setEmissionRate, qreal, emissionRate)
PARTICLE_SETTING(setStartColor, const QColor&, startColor)
PARTICLE_SETTING(setStartColorVariance, const QColor&, startColorVariance)
PARTICLE_SETTING(setFinishColor, const QColor&, finishColor)
PARTICLE_SETTING(setFinishColorVariance, const QColor&, finishColorVariance)
PARTICLE_SETTING(setStartParticleSize, qreal, startParticleSize)
PARTICLE_SETTING(setStartParticleSizeVariance, qreal, startParticleSizeVariance)
PARTICLE_SETTING(setFinishParticleSize, qreal, finishParticleSize)
PARTICLE_SETTING(setFinishParticleSizeVariance, qreal, finishParticleSizeVariance)
PARTICLE_SETTING(setSourcePositionVariance, const QPointF&, sourcePositionVariance)
PARTICLE_SETTING(setAngleVariance, qreal, angleVariance)
PARTICLE_SETTING(setRotationStart, qreal, rotationStart)
PARTICLE_SETTING(setRotationStartVariance, qreal, rotationStartVariance)
PARTICLE_SETTING(setRotationEnd, qreal, rotationEnd)
PARTICLE_SETTING(setRotationEndVariance, qreal, rotationEndVariance)
PARTICLE_SETTING(setPositionType, int, positionType)
PARTICLE_ALPHA(setStartColorAlpha, startColorAlpha, startColor, setStartColor)
PARTICLE_ALPHA(setFinishColorAlpha, finishColorAlpha, finishColor, setFinishColor)
PARTICLE_ALPHA(setStartColorVarianceAlpha, startColorVarianceAlpha, startColorVariance, setStartColorVariance)
PARTICLE_ALPHA(setFinishColorVarianceAlpha, finishColorVarianceAlpha, finishColorVariance,
               setFinishColorVariance)
#undef PARTICLE_SETTING
#undef PARTICLE_ALPHA

void ParticleItem::setMaxParticles(qreal value) {
    // The comparison is made on the converted count, so two values that convert to the same count
    // do not cause a rebuild.
    const int count = ParticleSettings::countFrom(value);
    if (!acceptChange("maxParticles", m_settings.maxParticles, count))
        return;
    m_settings.maxParticles = count;
    // This has to come before the rebuild, so that the new system is built with the rate that
    // belongs to the new count.
    updateEmissionRate();
    if (m_system) {
        // The capacity of a system is fixed: a new one is built.
        removeSystem();
        start();
    }
    emit maxParticlesChanged();
}

void ParticleItem::setParticleLifespan(qreal value) {
    if (!acceptChange("particleLifespan", m_settings.particleLifespan, double(value)))
        return;
    m_settings.particleLifespan = value;
    // The lifespan is the other input of the emission rate, so the rate is derived again here as
    // in setMaxParticles().
    updateEmissionRate();
    settingsChanged();
    emit particleLifespanChanged();
}

// Replaces whatever rate was there, including one set through setEmissionRate(), so between that
// setter and a change of count or lifespan the later one wins. In a settings file emissionRate
// sorts before maxParticles and particleLifespan, hence a change to either of those recomputes it.
void ParticleItem::updateEmissionRate() {
    const double rate =
        ParticleSettings::emissionRateFor(m_settings.maxParticles, m_settings.particleLifespan);
    if (rate == m_settings.emissionRate)
        return;
    m_settings.emissionRate = rate;
    settingsChanged();
    emit emissionRateChanged();
}

void ParticleItem::setDuration(qreal value) {
    if (!acceptChange("duration", double(m_duration), double(value)))
        return;
    // Two forms are kept: m_duration is the value as given, which the property returns and the end
    // timer uses, and m_settings.duration is the kit's form. With 0, m_duration stays 0 while the
    // system gets -1; start() and stop() take a kit value above 0 as the sign of a finite effect.
    m_duration = value;
    m_settings.duration = value > 0 ? value : -1; // 0 (Infinite) emits endlessly
    settingsChanged();
    emit durationChanged();
}

void ParticleItem::setBlendFuncSource(qreal value) {
    setSetting("blendFuncSource", m_settings.blendFuncSource, ParticleSettings::countFrom(value),
               &ParticleItem::blendFuncSourceChanged);
}

void ParticleItem::setBlendFuncDestination(qreal value) {
    setSetting("blendFuncDestination", m_settings.blendFuncDestination, ParticleSettings::countFrom(value),
               &ParticleItem::blendFuncDestinationChanged);
}

void ParticleItem::setTextureFileName(const QUrl& value) {
    if (!acceptChange("textureFileName", m_textureFileName, value))
        return;
    m_textureFileName = value;
    // The old path is kept for the case that the running system cannot take the new texture. With
    // no system running, the new path is stored untested and is first used when start() builds
    // one.
    const QString previous = m_settings.texturePath;
    m_settings.texturePath = value.isEmpty() ? QString() : localFile(SourcePath::resolvedUrl(this, value));
    // Only a texture that loads replaces the one the running system draws.
    if (m_system && !m_settings.applyTexture(m_system))
        m_settings.texturePath = previous;
    emit textureFileNameChanged();
}

void ParticleItem::setFileName(const QUrl& value) {
    if (value == m_fileName)
        return;
    m_fileName = value;
    // Before set-up the URL is just stored, because componentComplete() reads the file once the
    // QML values are known. Afterwards the file is read at once, and an existing system is rebuilt
    // from the new settings.
    if (m_setUp) {
        loadSettingsFile();
        if (m_system) {
            removeSystem();
            start();
        }
    }
    emit fileNameChanged();
}

void ParticleItem::setAutoStart(bool value) {
    if (value == m_autoStart)
        return;
    m_autoStart = value;
    emit autoStartChanged();
}

void ParticleItem::setRunning(bool value) {
    if (value)
        start();
    else
        stop();
}

// The single place that changes m_running, so runningChanged is sent for real changes and not when
// start() is called on an effect that already runs.
void ParticleItem::setRunningState(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

// Without a system there is nothing to do, since start() builds the next one from the same
// m_settings.
void ParticleItem::settingsChanged() {
    if (m_system)
        m_settings.configure(m_system, kItemName);
}

// One slot serves three signals, so comparing with the last known values tells which of them
// changed. Moving the item from (0, 0) to (5, 0) marks x and leaves y open to the file.
void ParticleItem::positionOrRotationChanged() {
    if (!m_loadingFile) {
        if (x() != m_lastPosition.x())
            m_explicitlySet.insert(QStringLiteral("x"));
        if (y() != m_lastPosition.y())
            m_explicitlySet.insert(QStringLiteral("y"));
        if (rotation() != m_lastRotation)
            m_explicitlySet.insert(QStringLiteral("rotation"));
    }
    // Updated during file loading as well; otherwise the next change made by QML would also seem
    // to include the move made by the file and mark the wrong names.
    m_lastPosition = QPointF(x(), y());
    m_lastRotation = rotation();
}

void ParticleItem::componentComplete() {
    CCNodeItem::componentComplete();
    // Read here and not in setFileName(), because QML assigns properties in no promised order. By
    // now the values written in QML are recorded as explicitly set, so the file cannot override
    // them.
    if (!m_fileName.isEmpty())
        loadSettingsFile();
}

void ParticleItem::setup() {
    m_setupTimer.stop();
    createBaseNodeAndAddToParent();
    if (!m_rootGameWindow) {
        // The game window publishes itself when it completes, after the items inside it.
        QQmlContext* context = qmlContext(this);
        m_rootGameWindow =
            context ? context->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>() : nullptr;
    }
    QObject* settings = m_rootGameWindow ? m_rootGameWindow->property("settings").value<QObject*>() : nullptr;
    if (settings) {
        m_settingsObject = settings;
        // The settings object is known just as a QObject, so the signal is connected by its name
        // and checked at run time.
        connect(settings, SIGNAL(particlesEnabledChanged()), this, SLOT(enableStatusChanged()));
        m_enabled = settings->property("particlesEnabled").toBool();
    }
    if (!m_wrapper)
        setupQuickHost();
    // From here on a new fileName is loaded directly. It is set before start() so that handlers
    // reacting to the start already get that behaviour.
    m_setUp = true;
    if (m_autoStart)
        start();
}

void ParticleItem::setupQuickHost() {
    m_settings.kitTextures = false;
    // A node made with new starts with one reference, which belongs to this item until the
    // destructor releases it; neither node is given to the autorelease pool.
    m_quickHost = new CCNode();
    m_quickHost->init();
    m_quickInversion = new CCNode();
    m_quickInversion->init();
    // Qt calls updatePaintNode() just for items that carry this flag.
    setFlag(ItemHasContents, true);
    // The clock depends on the window the item has at this moment. If no driver is returned,
    // quickFrame() is never connected and the system is not stepped.
    if (QuickFrameDriver* driver = QuickFrameDriver::forWindow(window()))
        m_quickClock = connect(driver, &QuickFrameDriver::frameAdvanced, this, &ParticleItem::quickFrame);
    placeQuickHost();
}

void ParticleItem::placeQuickHost() {
    // Item point (u, -v) is kit point (u, v) of the item's node; the scene's y runs down from the
    // window's top, the kit's world y up from its bottom.
    bool ok = false;
    // With a kit node turned clockwise by r, the matrix is a = sx cos r, b = -sx sin r, c = sy sin
    // r, d = sy cos r, and the lines below solve it for r, sx and sy. For an item turned by 90
    // degrees, a = 0, b = -1, c = 1, d = 0, which gives sx = 1, r = 90 and sy = 1.
    const QTransform t = itemTransform(nullptr, &ok);
    const double height = window() ? window()->height() : 0;
    const double a = t.m11(), b = -t.m12(), c = -t.m21(), d = t.m22();
    const double sx = std::hypot(a, b);
    // A transform that cannot be found, or a width scaled to zero, would lead to a division by
    // zero below, so the node keeps its last placement.
    if (!ok || sx <= 0)
        return;
    const double cosine = a / sx, sine = -b / sx;
    // The y axis is flipped at the window height: an item origin 100 below the top of a 600 high
    // window lies at kit y 500.
    m_quickHost->setPosition(ccp(float(t.dx()), float(height - t.dy())));
    m_quickHost->setRotation(float(std::atan2(sine, cosine) * 180 / M_PI));
    m_quickHost->setScaleX(float(sx));
    // Divides by the larger of cosine and sine, so the divisor cannot come near zero at 0 or 90
    // degrees. As sx is positive, a mirrored item shows up as a negative sy.
    m_quickHost->setScaleY(float(std::abs(cosine) > std::abs(sine) ? d / cosine : c / sine));
    m_quickInversion->setRotation(parentItem() ? float(ItemGeometry::rotation(parentItem())) : 0.0f);
}

void ParticleItem::quickFrame(double dtSeconds) {
    // What the kit made for later release goes at the end of a frame, as the director's loop does it.
    CCPoolManager::sharedPoolManager()->pop();
    if (!m_system)
        return;
    // Placed anew each frame, because a move of any ancestor changes the scene transform without a
    // signal from this item.
    placeQuickHost();
    if (m_quickSystemIsNew) {
        // The kit's scheduler takes a system made during a frame's tick from the next tick on.
        m_quickSystemIsNew = false;
        return;
    }
    m_system->step(float(dtSeconds)); // may end the effect (the end timer) or remove the system
    // The step may have cleared m_system, so it is not used after it. The repaint is requested
    // either way, which lets updatePaintNode() drop the picture of a system that has gone.
    update();
}

// Qt calls this on the render thread while the GUI thread is blocked, so the system does not move
// during painting. With nothing to draw, the old node is deleted and null returned, as the scene
// graph expects.
QSGNode* ParticleItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    QQuickWindow* win = window();
    if (m_wrapper || !win || !m_system || m_system->getParticleCount() == 0 || win->width() <= 0 ||
        win->height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // The picture is read from disk when the path changes, not per frame. Since the path is
    // compared with m_settings.texturePath, a texture that was refused and put back causes no
    // reload.
    if (m_quickTexturePath != m_settings.texturePath) {
        m_quickTexturePath = m_settings.texturePath;
        m_quickTexture =
            m_quickTexturePath.isEmpty()
                ? QImage()
                : QImage(m_quickTexturePath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A picture of the whole window, in scene coordinates, under the inverse of the item's transform.
    const qreal dpr = win->effectiveDevicePixelRatio();
    // The picture is measured in device pixels: an 800 x 600 window at a ratio of 1.5 gives 1200 x
    // 900, and fractions are rounded up so that the edge is covered.
    const QSize size(int(std::ceil(win->width() * dpr)), int(std::ceil(win->height() * dpr)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Scales to device pixels and turns y over: in that window kit y 0 maps to row 900 and kit y
    // 600 to row 0.
    const QTransform worldToImage = QTransform(dpr, 0, 0, -dpr, 0, win->height() * dpr);
    ParticlePainter::paint(*m_system, m_quickTexture, worldToImage, image, m_quickScratch);

    auto* transformNode = static_cast<QSGTransformNode*>(oldNode);
    if (!transformNode) {
        transformNode = new QSGTransformNode();
        QSGImageNode* imageNode = win->createImageNode();
        // Each frame brings a new texture; with ownership set, the node deletes the previous one
        // when it is replaced, and the last one when the node itself goes.
        imageNode->setOwnsTexture(true);
        transformNode->appendChildNode(imageNode);
    }
    bool ok = false;
    const QTransform sceneToItem = itemTransform(nullptr, &ok).inverted();
    // The scene graph applies the item's transform above this node. The inverse cancels it, so the
    // picture stays aligned with the window however the item is moved or turned.
    transformNode->setMatrix(QMatrix4x4(sceneToItem));
    auto* imageNode = static_cast<QSGImageNode*>(transformNode->firstChild());
    imageNode->setTexture(win->createTextureFromImage(image));
    // One texel corresponds to one device pixel, so smoothing would just blur the picture.
    imageNode->setFiltering(QSGTexture::Nearest);
    imageNode->setRect(QRectF(0, 0, win->width(), win->height()));
    return transformNode;
}

void ParticleItem::enableStatusChanged() {
    if (!m_settingsObject)
        return;
    m_enabled = m_settingsObject->property("particlesEnabled").toBool();
    // Switching off removes the system at once. Switching on again just lifts the gate; the effect
    // stays away until start() is called.
    if (!m_enabled)
        stopLivingParticles();
}

// Has three outcomes: no system yet, so one is built; a finite effect, which restarts from the
// beginning with a fresh end timer; an endless one, which is reset if it was stopped and left
// alone if it is still emitting.
void ParticleItem::start() {
    if (!m_enabled || !owner())
        return;
    setRunningState(true);
    const bool finite = m_settings.duration > 0;
    if (!m_system) {
        // The build may adjust the blend factors in m_settings, so the earlier values are kept to
        // tell QML about a change.
        const int source = m_settings.blendFuncSource, destination = m_settings.blendFuncDestination;
        CCParticleSystemQuad* system = m_settings.build(kItemName);
        if (source != m_settings.blendFuncSource)
            emit blendFuncSourceChanged();
        if (destination != m_settings.blendFuncDestination)
            emit blendFuncDestinationChanged();
        if (!system) {
            setRunningState(false); // nothing to run (the build said why)
            return;
        }
        m_system = system;
        // This reference is the item's own, beside the one the parent node takes in addChild().
        // removeSystem() or the destructor gives it back.
        m_system->retain();
        owner()->addChild(m_system);
        if (m_node && m_node->getParent())
            m_system->setRotationInversionNode(m_node->getParent());
        else if (m_quickHost)
            m_system->setRotationInversionNode(m_quickInversion);
        m_quickSystemIsNew = m_quickHost != nullptr;
        // The kit would otherwise remove a finished system from its parent, while this item wants
        // to keep it and reset it at the next start().
        m_system->setIsAutoRemoveOnFinish(false);
        m_system->setStepListener([this](float dt) { onSystemStep(dt); });
        // The effect counts as running until the last particles have had their lifespan: a
        // duration of 2 s and a life of 0.5 s make 2.5 s.
        if (finite)
            startEndTimer(m_duration + m_system->getLife());
        return;
    }
    if (finite) {
        m_system->resetSystem();
        startEndTimer(m_duration + m_system->getLife());
    } else if (!m_system->getIsActive()) {
        m_system->resetSystem();
    }
}

void ParticleItem::stop() {
    if (!owner() || !m_system)
        return;
    // Ends emission but leaves living particles to finish, and keeps the system for a later
    // start(). running turns false right away, not when the last particle is gone.
    m_system->stopSystem();
    setRunningState(false);
    if (m_settings.duration > 0)
        startEndTimer(m_system->getLife());
}

void ParticleItem::stopLivingParticles() {
    if (!owner())
        return;
    if (m_system) {
        // resetSystem() kills the living particles but also turns emission on again, so
        // stopSystem() has to follow it.
        m_system->resetSystem();
        m_system->stopSystem();
        removeSystem();
    }
    setRunningState(false);
    m_endTimeLeft = -1;
}

// Needs a system and a node; callers check for the system, which exists just below a node. The
// listener goes first, and the pointer is cleared last, after the item's reference is released.
void ParticleItem::removeSystem() {
    m_system->setStepListener(nullptr);
    owner()->removeChild(m_system, true);
    m_system->release();
    m_system = nullptr;
    m_endTimeLeft = -1;
}

void ParticleItem::startEndTimer(double seconds) {
    // Whole milliseconds, as a millisecond timer would run.
    m_endTimeLeft = std::trunc(seconds * 1000.0) / 1000.0;
}

void ParticleItem::onSystemStep(float dt) {
    if (m_endTimeLeft < 0)
        return;
    m_endTimeLeft -= dt;
    // The small tolerance absorbs the rounding left by many subtractions, which could otherwise
    // cost one extra frame.
    if (m_endTimeLeft <= 1e-6) {
        // Cleared before the signal goes out, because a runningChanged handler may call start()
        // and set a new end time that must not be overwritten.
        m_endTimeLeft = -1;
        oneShotFinished();
    }
}

void ParticleItem::oneShotFinished() {
    setRunningState(false);
}

void ParticleItem::loadSettingsFile() {
    const QUrl url = SourcePath::resolvedUrl(this, m_fileName);
    const QString path = localFile(url);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "ParticleItem: WARNING: cannot read the particle file" << path;
        return;
    }
    // Checked before readAll(), so an oversized file is never brought into memory.
    if (file.size() > kMaxSettingsFileBytes) {
        qWarning().noquote() << "ParticleItem: WARNING: the particle file" << path << "is larger than"
                             << kMaxSettingsFileBytes << "bytes";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "ParticleItem: WARNING: the particle file" << path
                             << "is not valid JSON:" << error.errorString();
        return;
    }
    const QJsonObject top = document.object();
    // A document whose top level is an array also ends here, as object() is then empty.
    if (top.isEmpty())
        return;
    // Members come in ascending key order: the first one holds the settings.
    const QJsonObject values = top.begin().value().toObject();
    const QUrl fileUrl = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // While this is set, setters refuse explicitly set names and record none. It must be cleared
    // after the loop, or later assignments from QML would be treated as coming from the file.
    m_loadingFile = true;
    for (auto it = values.begin(); it != values.end(); ++it)
        applyFileValue(it.key(), it.value(), fileUrl);
    m_loadingFile = false;
}

void ParticleItem::applyFileValue(const QString& name, const QJsonValue& value, const QUrl& fileUrl) {
    if (name == QLatin1String("x") || name == QLatin1String("y") || name == QLatin1String("rotation")) {
        // setProperty() on these goes straight to QQuickItem, past acceptChange(), so the
        // explicit-set rule is checked here by hand.
        if (!m_explicitlySet.contains(name) && value.isDouble())
            setProperty(name.toLatin1().constData(), value.toDouble());
        return;
    }
    // Only the effect's own settings: not the file name (a file naming a file), autoStart or running.
    static const QSet<QString> notFromFiles = {QStringLiteral("fileName"), QStringLiteral("autoStart"),
                                               QStringLiteral("running")};
    const int index = metaObject()->indexOfProperty(name.toLatin1().constData());
    // An unknown name has index -1, which is below any offset, so it is skipped without a warning.
    if (index < metaObject()->propertyOffset() || notFromFiles.contains(name))
        return;
    if (name == QLatin1String("gravity") || name == QLatin1String("sourcePositionVariance")) {
        setProperty(name.toLatin1().constData(), pointFromText(value.toString()));
    } else if (name == QLatin1String("textureFileName")) {
        const QUrl relative(value.toString());
        // A relative name is first taken next to the settings file; if nothing exists there, it is
        // resolved like a URL written in QML.
        QUrl texture = fileUrl.resolved(relative);
        if (!QFileInfo::exists(localFile(texture)))
            texture = SourcePath::resolvedUrl(this, relative);
        setTextureFileName(texture);
    } else {
        setProperty(name.toLatin1().constData(), value.toVariant());
    }
}

void ParticleItem::saveAsPList(const QUrl& file) {
    if (file.isEmpty() || !owner() || !m_system)
        return;
    const QString path = localFile(SourcePath::resolvedUrl(this, file));
    const CCParticleSystemQuad* s = m_system;
    // Six significant digits: 0.25 is written as 0.25 and 1234567 as 1.23457e+06.
    auto real = [](double v) { return QStringLiteral("<real>%1</real>").arg(QString::number(v, 'g', 6)); };
    const ccColor4F start = s->getStartColor(), startVar = s->getStartColorVar();
    const ccColor4F end = s->getEndColor(), endVar = s->getEndColorVar();
    const ccBlendFunc blend = s->getBlendFunc();
    // Position and angle come from the item, the other values from the running system. Of the
    // texture path just the file name is written, escaped so that characters such as an ampersand
    // keep the XML well formed.
    const QList<QPair<const char*, QString>> entries = {
        {"angle", real(rotation())},
        {"angleVariance", real(s->getAngleVar())},
        {"blendFuncDestination", QStringLiteral("<integer>%1</integer>").arg(blend.dst)},
        {"blendFuncSource", QStringLiteral("<integer>%1</integer>").arg(blend.src)},
        {"duration", real(s->getDuration())},
        {"emitterType", real(s->getEmitterMode())},
        {"finishColorAlpha", real(end.a)},
        {"finishColorBlue", real(end.b)},
        {"finishColorGreen", real(end.g)},
        {"finishColorRed", real(end.r)},
        {"finishColorVarianceAlpha", real(endVar.a)},
        {"finishColorVarianceBlue", real(endVar.b)},
        {"finishColorVarianceGreen", real(endVar.g)},
        {"finishColorVarianceRed", real(endVar.r)},
        {"finishParticleSize", real(s->getEndSize())},
        {"finishParticleSizeVariance", real(s->getEndSizeVar())},
        {"gravityx", real(s->getGravity().x)},
        {"gravityy", real(s->getGravity().y)},
        {"maxParticles", real(s->getTotalParticles())},
        {"maxRadius", real(s->getEndRadius())},
        {"maxRadiusVariance", real(s->getEndRadiusVar())},
        {"minRadius", real(s->getStartRadius())},
        {"particleLifespan", real(s->getLife())},
        {"particleLifespanVariance", real(s->getLifeVar())},
        {"radialAccelVariance", real(s->getRadialAccelVar())},
        {"radialAcceleration", real(s->getRadialAccel())},
        {"rotatePerSecond", real(s->getRotatePerSecond())},
        {"rotatePerSecondVariance", real(s->getRotatePerSecondVar())},
        {"sourcePositionVariancex", real(s->getPosVar().x)},
        {"sourcePositionVariancey", real(s->getPosVar().y)},
        {"sourcePositionx", real(x())},
        {"sourcePositiony", real(y())},
        {"speed", real(s->getSpeed())},
        {"speedVariance", real(s->getSpeedVar())},
        {"startColorAlpha", real(start.a)},
        {"startColorBlue", real(start.b)},
        {"startColorGreen", real(start.g)},
        {"startColorRed", real(start.r)},
        {"startColorVarianceAlpha", real(startVar.a)},
        {"startColorVarianceBlue", real(startVar.b)},
        {"startColorVarianceGreen", real(startVar.g)},
        {"startColorVarianceRed", real(startVar.r)},
        {"startParticleSize", real(s->getStartSize())},
        {"startParticleSizeVariance", real(s->getStartSizeVar())},
        {"tangentialAccelVariance", real(s->getTangentialAccelVar())},
        {"tangentialAcceleration", real(s->getTangentialAccel())},
        {"textureFileName",
         QStringLiteral("<string>%1</string>")
             .arg(QFileInfo(QString::fromStdString(s->getTextureFileName())).fileName().toHtmlEscaped())},
        {"textureImageData", QStringLiteral("<string></string>")},
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n<dict>\n");
    // Key and value are filled in by one call, so a percent sign followed by a digit inside a
    // value is not taken for a placeholder.
    for (const auto& entry : entries)
        text += QStringLiteral("<key>%1</key>\n%2\n").arg(QLatin1String(entry.first), entry.second);
    text += QStringLiteral("</dict>\n</plist>\n");
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        qWarning().noquote() << "ParticleItem: WARNING: cannot write the property list" << path;
}
