#pragma once

#include "VisualItemPropertyObserver.h"

// The names of the blend-factor enumeration QML sees are also OpenGL's macro names: code that includes
// this header uses the enumeration (ParticleSystem::GL_ONE) or the numbers, not the GL macros.
#undef GL_ONE
#undef GL_SRC_ALPHA
#undef GL_ONE_MINUS_SRC_ALPHA

// Native base of the older, deprecated particle component Particles (QML type ParticleSystem). It only
// declares the enumerations; the properties live in the QML component, and the particle node manager
// (CCParticleManager) builds and drives the kit's particle system from them.
class ParticleSystem : public VisualItemPropertyObserver {
    Q_OBJECT
public:
    enum Status { Ready = 0, Loading = 1, Error = 2, Playing = 3, RequestsPlay = 4 };
    Q_ENUM(Status)
    enum PositionType { Free = 0, Relative = 1, Grouped = 2 };
    Q_ENUM(PositionType)
    enum EmitterType { Gravity = 0, Radius = 1 };
    Q_ENUM(EmitterType)
    enum Duration { Infinite = -2 };
    Q_ENUM(Duration)
    enum BlendFunction { GL_ONE = 1, GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771 };
    Q_ENUM(BlendFunction)

    explicit ParticleSystem(QQuickItem* parent = nullptr) : VisualItemPropertyObserver(parent) {}
};
