#pragma once

#include "CCNodeItem.h"
#include "ParticleSettings.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

class QJsonValue;

namespace cocos2d {
class CCParticleSystemQuad;
}

// The names of the blend-factor enumeration QML sees are also OpenGL's macro names: code that includes
// this header uses the enumeration (ParticleItem::GL_ONE) or the numbers, not the GL macros.
#undef GL_ZERO
#undef GL_ONE
#undef GL_SRC_COLOR
#undef GL_ONE_MINUS_SRC_COLOR
#undef GL_SRC_ALPHA
#undef GL_ONE_MINUS_SRC_ALPHA
#undef GL_DST_ALPHA
#undef GL_ONE_MINUS_DST_ALPHA
#undef GL_DST_COLOR
#undef GL_ONE_MINUS_DST_COLOR
#undef GL_SRC_ALPHA_SATURATE

// A particle effect (QML type Particle) drawn by the cocos renderer's quad particle system, which
// this item builds as the last child of its own node. Every property is applied to the running
// system at once. Units: pixels, seconds, degrees; the emitter sits at the item's position and
// emits in the direction of the item's rotation (0 = to the right, clockwise).
//
// Emission is gated by the game window's settings.particlesEnabled (read at set-up, the first event
// loop pass after creation); without a game window the item never emits.
//
// Under the QML renderer the same kit system runs on its own, below a node that stands for the item in
// the kit's world coordinates, stepped by the QML renderer's frame clock (QuickFrameDriver), and is
// painted into a picture of the window (ParticlePainter), so that both renderers show the same
// particles.
// fileName: a JSON settings file whose first member (by name) holds property values; values set in
// QML or by code win over the file's. saveAsPList writes the running system as a property list.
// Timing (the end of a finite effect) follows the frame clock, not the wall clock.
class ParticleItem : public CCNodeItem {
    Q_OBJECT
    Q_PROPERTY(int emitterType READ emitterType WRITE setEmitterType NOTIFY emitterTypeChanged)
    Q_PROPERTY(QPointF gravity READ gravity WRITE setGravity NOTIFY gravityChanged)
    Q_PROPERTY(qreal speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(qreal speedVariance READ speedVariance WRITE setSpeedVariance NOTIFY speedVarianceChanged)
    Q_PROPERTY(qreal radialAcceleration READ radialAcceleration WRITE setRadialAcceleration NOTIFY
                   radialAccelerationChanged)
    Q_PROPERTY(qreal radialAccelVariance READ radialAccelVariance WRITE setRadialAccelVariance NOTIFY
                   radialAccelVarianceChanged)
    Q_PROPERTY(qreal tangentialAcceleration READ tangentialAcceleration WRITE setTangentialAcceleration NOTIFY
                   tangentialAccelerationChanged)
    Q_PROPERTY(qreal tangentialAccelVariance READ tangentialAccelVariance WRITE setTangentialAccelVariance
                   NOTIFY tangentialAccelVarianceChanged)
    Q_PROPERTY(qreal minRadius READ minRadius WRITE setMinRadius NOTIFY minRadiusChanged)
    Q_PROPERTY(qreal minRadiusVariance READ minRadiusVariance WRITE setMinRadiusVariance NOTIFY
                   minRadiusVarianceChanged)
    Q_PROPERTY(qreal maxRadius READ maxRadius WRITE setMaxRadius NOTIFY maxRadiusChanged)
    Q_PROPERTY(qreal maxRadiusVariance READ maxRadiusVariance WRITE setMaxRadiusVariance NOTIFY
                   maxRadiusVarianceChanged)
    Q_PROPERTY(
        qreal rotatePerSecond READ rotatePerSecond WRITE setRotatePerSecond NOTIFY rotatePerSecondChanged)
    Q_PROPERTY(qreal rotatePerSecondVariance READ rotatePerSecondVariance WRITE setRotatePerSecondVariance
                   NOTIFY rotatePerSecondVarianceChanged)
    Q_PROPERTY(qreal maxParticles READ maxParticles WRITE setMaxParticles NOTIFY maxParticlesChanged)
    Q_PROPERTY(
        qreal particleLifespan READ particleLifespan WRITE setParticleLifespan NOTIFY particleLifespanChanged)
    Q_PROPERTY(qreal particleLifespanVariance READ particleLifespanVariance WRITE setParticleLifespanVariance
                   NOTIFY particleLifespanVarianceChanged)
    Q_PROPERTY(qreal emissionRate READ emissionRate WRITE setEmissionRate NOTIFY emissionRateChanged)
    Q_PROPERTY(qreal duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(
        qreal blendFuncSource READ blendFuncSource WRITE setBlendFuncSource NOTIFY blendFuncSourceChanged)
    Q_PROPERTY(qreal blendFuncDestination READ blendFuncDestination WRITE setBlendFuncDestination NOTIFY
                   blendFuncDestinationChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor startColorVariance READ startColorVariance WRITE setStartColorVariance NOTIFY
                   startColorVarianceChanged)
    Q_PROPERTY(QColor finishColor READ finishColor WRITE setFinishColor NOTIFY finishColorChanged)
    Q_PROPERTY(QColor finishColorVariance READ finishColorVariance WRITE setFinishColorVariance NOTIFY
                   finishColorVarianceChanged)
    Q_PROPERTY(
        qreal startColorAlpha READ startColorAlpha WRITE setStartColorAlpha NOTIFY startColorAlphaChanged)
    Q_PROPERTY(qreal startColorVarianceAlpha READ startColorVarianceAlpha WRITE setStartColorVarianceAlpha
                   NOTIFY startColorVarianceAlphaChanged)
    Q_PROPERTY(
        qreal finishColorAlpha READ finishColorAlpha WRITE setFinishColorAlpha NOTIFY finishColorAlphaChanged)
    Q_PROPERTY(qreal finishColorVarianceAlpha READ finishColorVarianceAlpha WRITE setFinishColorVarianceAlpha
                   NOTIFY finishColorVarianceAlphaChanged)
    Q_PROPERTY(qreal startParticleSize READ startParticleSize WRITE setStartParticleSize NOTIFY
                   startParticleSizeChanged)
    Q_PROPERTY(qreal startParticleSizeVariance READ startParticleSizeVariance WRITE
                   setStartParticleSizeVariance NOTIFY startParticleSizeVarianceChanged)
    Q_PROPERTY(qreal finishParticleSize READ finishParticleSize WRITE setFinishParticleSize NOTIFY
                   finishParticleSizeChanged)
    Q_PROPERTY(qreal finishParticleSizeVariance READ finishParticleSizeVariance WRITE
                   setFinishParticleSizeVariance NOTIFY finishParticleSizeVarianceChanged)
    Q_PROPERTY(QPointF sourcePositionVariance READ sourcePositionVariance WRITE setSourcePositionVariance
                   NOTIFY sourcePositionVarianceChanged)
    Q_PROPERTY(qreal angleVariance READ angleVariance WRITE setAngleVariance NOTIFY angleVarianceChanged)
    Q_PROPERTY(qreal rotationStart READ rotationStart WRITE setRotationStart NOTIFY rotationStartChanged)
    Q_PROPERTY(qreal rotationStartVariance READ rotationStartVariance WRITE setRotationStartVariance NOTIFY
                   rotationStartVarianceChanged)
    Q_PROPERTY(qreal rotationEnd READ rotationEnd WRITE setRotationEnd NOTIFY rotationEndChanged)
    Q_PROPERTY(qreal rotationEndVariance READ rotationEndVariance WRITE setRotationEndVariance NOTIFY
                   rotationEndVarianceChanged)
    Q_PROPERTY(
        QUrl textureFileName READ textureFileName WRITE setTextureFileName NOTIFY textureFileNameChanged)
    Q_PROPERTY(int positionType READ positionType WRITE setPositionType NOTIFY positionTypeChanged)
    Q_PROPERTY(QUrl fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY autoStartChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
public:
    enum PositionType { Free = 0, Relative = 1, Grouped = 2 };
    Q_ENUM(PositionType)
    enum EmitterType { Gravity = 0, Radius = 1 };
    Q_ENUM(EmitterType)
    enum Duration { Infinite = 0 };
    Q_ENUM(Duration)
    enum BlendFunction {
        GL_ZERO = 0,
        GL_ONE = 1,
        GL_SRC_COLOR = 768,
        GL_ONE_MINUS_SRC_COLOR = 769,
        GL_SRC_ALPHA = 770,
        GL_ONE_MINUS_SRC_ALPHA = 771,
        GL_DST_ALPHA = 772,
        GL_ONE_MINUS_DST_ALPHA = 773,
        GL_DST_COLOR = 774,
        GL_ONE_MINUS_DST_COLOR = 775,
        GL_SRC_ALPHA_SATURATE = 776
    };
    Q_ENUM(BlendFunction)

    explicit ParticleItem(QQuickItem* parent = nullptr);
    ~ParticleItem() override;

    int emitterType() const { return m_settings.emitterType; }
    QPointF gravity() const { return m_settings.gravity; }
    qreal speed() const { return m_settings.speed; }
    qreal speedVariance() const { return m_settings.speedVariance; }
    qreal radialAcceleration() const { return m_settings.radialAcceleration; }
    qreal radialAccelVariance() const { return m_settings.radialAccelVariance; }
    qreal tangentialAcceleration() const { return m_settings.tangentialAcceleration; }
    qreal tangentialAccelVariance() const { return m_settings.tangentialAccelVariance; }
    qreal minRadius() const { return m_settings.minRadius; }
    qreal minRadiusVariance() const { return m_settings.minRadiusVariance; }
    qreal maxRadius() const { return m_settings.maxRadius; }
    qreal maxRadiusVariance() const { return m_settings.maxRadiusVariance; }
    qreal rotatePerSecond() const { return m_settings.rotatePerSecond; }
    qreal rotatePerSecondVariance() const { return m_settings.rotatePerSecondVariance; }
    qreal particleLifespanVariance() const { return m_settings.particleLifespanVariance; }
    qreal emissionRate() const { return m_settings.emissionRate; }
    QColor startColor() const { return m_settings.startColor; }
    QColor startColorVariance() const { return m_settings.startColorVariance; }
    QColor finishColor() const { return m_settings.finishColor; }
    QColor finishColorVariance() const { return m_settings.finishColorVariance; }
    qreal startColorAlpha() const { return m_settings.startColor.alphaF(); }
    qreal startColorVarianceAlpha() const { return m_settings.startColorVariance.alphaF(); }
    qreal finishColorAlpha() const { return m_settings.finishColor.alphaF(); }
    qreal finishColorVarianceAlpha() const { return m_settings.finishColorVariance.alphaF(); }
    qreal startParticleSize() const { return m_settings.startParticleSize; }
    qreal startParticleSizeVariance() const { return m_settings.startParticleSizeVariance; }
    qreal finishParticleSize() const { return m_settings.finishParticleSize; }
    qreal finishParticleSizeVariance() const { return m_settings.finishParticleSizeVariance; }
    QPointF sourcePositionVariance() const { return m_settings.sourcePositionVariance; }
    qreal angleVariance() const { return m_settings.angleVariance; }
    qreal rotationStart() const { return m_settings.rotationStart; }
    qreal rotationStartVariance() const { return m_settings.rotationStartVariance; }
    qreal rotationEnd() const { return m_settings.rotationEnd; }
    qreal rotationEndVariance() const { return m_settings.rotationEndVariance; }
    int positionType() const { return m_settings.positionType; }
    qreal maxParticles() const { return m_settings.maxParticles; }
    qreal particleLifespan() const { return m_settings.particleLifespan; }
    qreal duration() const { return m_duration; }
    qreal blendFuncSource() const { return m_settings.blendFuncSource; }
    qreal blendFuncDestination() const { return m_settings.blendFuncDestination; }
    QUrl textureFileName() const { return m_textureFileName; }
    QUrl fileName() const { return m_fileName; }
    bool autoStart() const { return m_autoStart; }
    bool running() const { return m_running; }

    void setEmitterType(int value);
    void setGravity(const QPointF& value);
    void setSpeed(qreal value);
    void setSpeedVariance(qreal value);
    void setRadialAcceleration(qreal value);
    void setRadialAccelVariance(qreal value);
    void setTangentialAcceleration(qreal value);
    void setTangentialAccelVariance(qreal value);
    void setMinRadius(qreal value);
    void setMinRadiusVariance(qreal value);
    void setMaxRadius(qreal value);
    void setMaxRadiusVariance(qreal value);
    void setRotatePerSecond(qreal value);
    void setRotatePerSecondVariance(qreal value);
    void setMaxParticles(qreal value);
    void setParticleLifespan(qreal value);
    void setParticleLifespanVariance(qreal value);
    void setEmissionRate(qreal value);
    void setDuration(qreal value);
    void setBlendFuncSource(qreal value);
    void setBlendFuncDestination(qreal value);
    void setStartColor(const QColor& value);
    void setStartColorVariance(const QColor& value);
    void setFinishColor(const QColor& value);
    void setFinishColorVariance(const QColor& value);
    void setStartColorAlpha(qreal value);
    void setStartColorVarianceAlpha(qreal value);
    void setFinishColorAlpha(qreal value);
    void setFinishColorVarianceAlpha(qreal value);
    void setStartParticleSize(qreal value);
    void setStartParticleSizeVariance(qreal value);
    void setFinishParticleSize(qreal value);
    void setFinishParticleSizeVariance(qreal value);
    void setSourcePositionVariance(const QPointF& value);
    void setAngleVariance(qreal value);
    void setRotationStart(qreal value);
    void setRotationStartVariance(qreal value);
    void setRotationEnd(qreal value);
    void setRotationEndVariance(qreal value);
    void setTextureFileName(const QUrl& value);
    void setPositionType(int value);
    void setFileName(const QUrl& value);
    void setAutoStart(bool value);
    // true calls start(), false stop().
    void setRunning(bool value);

    // The running system (null before the first start() and after stopLivingParticles()).
    cocos2d::CCParticleSystemQuad* particleSystem() const { return m_system; }

public slots:
    void start();
    void stop();
    void stopLivingParticles();
    // Writes the running system as a property list to file (a file URL or path); nothing without one.
    void saveAsPList(const QUrl& file);

signals:
    void emitterTypeChanged();
    void gravityChanged();
    void speedChanged();
    void speedVarianceChanged();
    void radialAccelerationChanged();
    void radialAccelVarianceChanged();
    void tangentialAccelerationChanged();
    void tangentialAccelVarianceChanged();
    void minRadiusChanged();
    void minRadiusVarianceChanged();
    void maxRadiusChanged();
    void maxRadiusVarianceChanged();
    void rotatePerSecondChanged();
    void rotatePerSecondVarianceChanged();
    void maxParticlesChanged();
    void particleLifespanChanged();
    void particleLifespanVarianceChanged();
    void emissionRateChanged();
    void durationChanged();
    void blendFuncSourceChanged();
    void blendFuncDestinationChanged();
    void startColorChanged();
    void startColorVarianceChanged();
    void finishColorChanged();
    void finishColorVarianceChanged();
    void startColorAlphaChanged();
    void startColorVarianceAlphaChanged();
    void finishColorAlphaChanged();
    void finishColorVarianceAlphaChanged();
    void startParticleSizeChanged();
    void startParticleSizeVarianceChanged();
    void finishParticleSizeChanged();
    void finishParticleSizeVarianceChanged();
    void sourcePositionVarianceChanged();
    void angleVarianceChanged();
    void rotationStartChanged();
    void rotationStartVarianceChanged();
    void rotationEndChanged();
    void rotationEndVarianceChanged();
    void textureFileNameChanged();
    void positionTypeChanged();
    void fileNameChanged();
    void autoStartChanged();
    void runningChanged();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private slots:
    void setup();
    void oneShotFinished();
    void enableStatusChanged();
    void positionOrRotationChanged();

private:
    // The explicit-set rule: outside file loading the name is recorded as set and the change goes
    // ahead; while a file loads, names set before are refused. Then false for an equal value.
    template <class T> bool acceptChange(const char* name, const T& current, const T& value);
    template <class T>
    void setSetting(const char* name, T& field, const T& value, void (ParticleItem::*changed)());
    void setAlpha(const char* name, const QColor& color, qreal alpha,
                  void (ParticleItem::*setColor)(const QColor&), void (ParticleItem::*changed)());
    // Puts the settings onto the running system.
    void settingsChanged();
    void updateEmissionRate();
    void setRunningState(bool running);
    // Removes the system from the node (with clean-up).
    void removeSystem();
    void startEndTimer(double seconds);
    void loadSettingsFile();
    // Assigns one member of a settings file to the property of that name.
    void applyFileValue(const QString& name, const QJsonValue& value, const QUrl& fileUrl);
    void onSystemStep(float dt);
    // The node the system hangs below: the item's own node, or under the QML renderer the stand-in.
    cocos2d::CCNode* owner() const { return m_node ? m_node : m_quickHost; }
    // QML renderer: the stand-in node, placed as the item is in the kit's world, and the frame clock.
    void setupQuickHost();
    void placeQuickHost();
    void quickFrame(double dtSeconds);

    ParticleSettings m_settings;
    qreal m_duration = 0;
    QUrl m_textureFileName;
    QUrl m_fileName;
    bool m_autoStart = false;
    bool m_running = false;
    QSet<QString> m_explicitlySet;
    bool m_loadingFile = false;
    bool m_setUp = false;
    bool m_enabled = false;
    QTimer m_setupTimer;
    // Seconds of frame time left on the end timer; negative while it does not run.
    double m_endTimeLeft = -1;
    QPointF m_lastPosition;
    qreal m_lastRotation = 0;
    cocos2d::CCParticleSystemQuad* m_system = nullptr; // one reference held while it is a child of the node
    QPointer<QObject> m_settingsObject;
    // QML renderer only.
    cocos2d::CCNode* m_quickHost = nullptr;      // one reference; the system's parent
    cocos2d::CCNode* m_quickInversion = nullptr; // one reference; carries the parent item's rotation
    QMetaObject::Connection m_quickClock;
    bool m_quickSystemIsNew = false; // built during this frame: stepped from the next one on
    QImage m_quickTexture;
    QString m_quickTexturePath;
    QImage m_quickScratch;
};
