// A particle emitter: emits, moves, colours, sizes and spins particles every frame (update(dt) while
// the node is running). Drawing is left to CCParticleSystemQuad.
//
// Units: points (the node's own space, y up), seconds, degrees (angle counter-clockwise from +x, as
// for a y-up space; spin clockwise), colours 0..1 per component. A duration of -1 emits endlessly.
// Two emitter modes: gravity (speed, gravity, radial and tangential acceleration) and radius
// (particles circle the source, their radius moving from the start to the end radius).
// Position types: Free (living particles stay where they were born in the world), Relative (they
// follow the parent node's parent, i.e. what the emitter's owner hangs on), Grouped (they move
// with the emitter).
//
// Randomness comes from the system's own generator, seeded at creation from a process-wide source
// (setRandomSeed), so a run with the same seed and the same frame steps emits the same particles.
// Capacity: 1 to kCCParticleMaxCapacity particles, memory allocated once at initialisation.
#pragma once

#include "CCNode.h"
#include "ccTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

class CCTexture2D;

enum { kCCParticleDurationInfinity = -1 };
enum { kCCParticleMaxCapacity = 100000 };
enum tCCPositionType { kCCPositionTypeFree = 0, kCCPositionTypeRelative = 1, kCCPositionTypeGrouped = 2 };
enum { kCCParticleModeGravity = 0, kCCParticleModeRadius = 1 };
// End size / end radius meaning "the same as at birth".
static const float kCCParticleStartSizeEqualToEndSize = -1.0f;
static const float kCCParticleStartRadiusEqualToEndRadius = -1.0f;

struct CCParticle {
    CCPoint pos;      // relative to the source at birth, in the system's space
    CCPoint startPos; // where the source was at birth (world, or the owner's parent space)
    ccColor4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode
    CCPoint dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode (angle in radians)
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class CCParticleSystem : public CCNode {
public:
    CCParticleSystem();
    ~CCParticleSystem() override;

    // Seed of the generator the next systems draw their own seeds from (default 1).
    static void setRandomSeed(std::uint32_t seed);

    // Allocates room for the particles; false for 0. More than kCCParticleMaxCapacity are capped
    // there (one warning).
    virtual bool initWithTotalParticles(unsigned numberOfParticles);
    // Reads a particle-designer property list (XML); false with one warning when the file is
    // missing, malformed or describes no usable system. A texture is looked up beside the file.
    bool initWithFile(const char* plistFile);
    // The same from the text of a property list; directory is where its texture is looked for.
    bool initWithPlistData(const std::string& xml, const std::string& directory);

    void update(ccTime dt) override;
    // Steps the particles without the scheduler (tests, tools).
    void step(ccTime dt) { update(dt); }
    // Called after every update with its dt, for timers that follow the frame clock; empty for none.
    void setStepListener(std::function<void(ccTime)> listener) { m_stepListener = std::move(listener); }

    // Restarts emission and kills the living particles.
    void resetSystem();
    // Ends emission; living particles finish their lives.
    void stopSystem();
    bool getIsActive() const { return m_active; }
    bool isFull() const { return m_particleCount == m_totalParticles; }
    unsigned getParticleCount() const { return m_particleCount; }
    unsigned getTotalParticles() const { return m_totalParticles; }
    // Removed from the parent once inactive and empty.
    void setIsAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool getIsAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    void setSourcePosition(const CCPoint& p) { m_sourcePosition = p; }
    const CCPoint& getSourcePosition() const { return m_sourcePosition; }
    void setPosVar(const CCPoint& v) { m_posVar = v; }
    const CCPoint& getPosVar() const { return m_posVar; }
    void setLife(float seconds) { m_life = seconds; }
    float getLife() const { return m_life; }
    void setLifeVar(float seconds) { m_lifeVar = seconds; }
    float getLifeVar() const { return m_lifeVar; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }
    float getAngleVar() const { return m_angleVar; }

    void setEmitterMode(int mode) { m_emitterMode = mode; }
    int getEmitterMode() const { return m_emitterMode; }
    // Gravity mode
    void setGravity(const CCPoint& g) { m_gravity = g; }
    const CCPoint& getGravity() const { return m_gravity; }
    void setSpeed(float s) { m_speed = s; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float s) { m_speedVar = s; }
    float getSpeedVar() const { return m_speedVar; }
    void setTangentialAccel(float a) { m_tangentialAccel = a; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccelVar(float a) { m_tangentialAccelVar = a; }
    float getTangentialAccelVar() const { return m_tangentialAccelVar; }
    void setRadialAccel(float a) { m_radialAccel = a; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccelVar(float a) { m_radialAccelVar = a; }
    float getRadialAccelVar() const { return m_radialAccelVar; }
    // Radius mode
    void setStartRadius(float r) { m_startRadius = r; }
    float getStartRadius() const { return m_startRadius; }
    void setStartRadiusVar(float r) { m_startRadiusVar = r; }
    float getStartRadiusVar() const { return m_startRadiusVar; }
    void setEndRadius(float r) { m_endRadius = r; }
    float getEndRadius() const { return m_endRadius; }
    void setEndRadiusVar(float r) { m_endRadiusVar = r; }
    float getEndRadiusVar() const { return m_endRadiusVar; }
    void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
    float getRotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }
    float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }

    void setStartSize(float points) { m_startSize = points; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float points) { m_startSizeVar = points; }
    float getStartSizeVar() const { return m_startSizeVar; }
    void setEndSize(float points) { m_endSize = points; }
    float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float points) { m_endSizeVar = points; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setStartColor(const ccColor4F& c) { m_startColor = c; }
    const ccColor4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const ccColor4F& c) { m_startColorVar = c; }
    const ccColor4F& getStartColorVar() const { return m_startColorVar; }
    void setEndColor(const ccColor4F& c) { m_endColor = c; }
    const ccColor4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const ccColor4F& c) { m_endColorVar = c; }
    const ccColor4F& getEndColorVar() const { return m_endColorVar; }
    void setStartSpin(float degrees) { m_startSpin = degrees; }
    float getStartSpin() const { return m_startSpin; }
    void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setEndSpin(float degrees) { m_endSpin = degrees; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }
    float getEndSpinVar() const { return m_endSpinVar; }

    // Particles per second; not a finite positive number emits nothing.
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    float getEmissionRate() const { return m_emissionRate; }
    // Retained; null draws untextured squares.
    virtual void setTexture(CCTexture2D* texture);
    CCTexture2D* getTexture() const { return m_texture; }
    // Default (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setPositionType(int type) { m_positionType = type; }
    int getPositionType() const { return m_positionType; }
    // The file the texture came from (set by initWithFile or by the caller), for saving.
    void setTextureFileName(const std::string& name) { m_textureFileName = name; }
    const std::string& getTextureFileName() const { return m_textureFileName; }

protected:
    // Where a new particle's source is, for its position type.
    CCPoint currentStartPosition();
    float random11(); // uniform in [-1, 1]

    std::vector<CCParticle> m_particles; // m_totalParticles entries, the first m_particleCount alive
    unsigned m_particleCount = 0;
    unsigned m_totalParticles = 0;

private:
    void addParticle();
    void initParticle(CCParticle& particle);
    void updateParticle(CCParticle& particle, ccTime dt);

    std::function<void(ccTime)> m_stepListener;
    std::uint32_t m_randomState;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;

    float m_duration = kCCParticleDurationInfinity;
    CCPoint m_sourcePosition, m_posVar;
    float m_life = 0, m_lifeVar = 0, m_angle = 0, m_angleVar = 0;
    int m_emitterMode = kCCParticleModeGravity;
    CCPoint m_gravity;
    float m_speed = 0, m_speedVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    ccColor4F m_startColor{0, 0, 0, 0}, m_startColorVar{0, 0, 0, 0}, m_endColor{0, 0, 0, 0},
        m_endColorVar{0, 0, 0, 0};
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    float m_emissionRate = 0;
    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blendFunc = kCCBlendFuncPremultiplied;
    int m_positionType = kCCPositionTypeFree;
    std::string m_textureFileName;
};

} // namespace cocos2d
