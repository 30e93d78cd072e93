/*
 * Simulates the particles of one emitter in an array sized once at initialization. update() first
 * emits at the configured rate, then ages and moves the living particles, which fill the front of
 * the array up to m_particleCount. The settings can be read from a particle-designer property
 * list: initWithFile() loads the text, and initWithPlistData() parses it into a map, sizes the
 * array and fills in the members. Each system draws its random numbers from its own generator,
 * seeded at construction from a shared counter.
 */
#include "CCParticleSystem.h"

#include "CCFileUtils.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cmath>
#include <map>

namespace cocos2d {

namespace {
std::uint32_t g_seedSource = 1;

// One step of a 32-bit xorshift generator (never 0 once seeded with a non-zero state).
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

std::uint32_t nextSystemSeed() {
    // A splitmix-style scramble of a counter, so that consecutive systems get unrelated sequences.
    std::uint32_t z = (g_seedSource += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // A zero state would make the xorshift generator return zero forever, so a fixed non-zero seed
    // replaces it.
    return z ? z : 0x6D2B79F5u;
}

constexpr float kDegreesToRadians = float(M_PI / 180.0);

// NaN fails both comparisons and is returned unchanged; for values read from a property list
// finiteOr0() has already removed it.
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Treats NaN and infinities as 0, so that a bad value read from a file cannot poison a system.
float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Each channel has its own random factor, so a variance can shift the hue and not just the
// brightness.
ccColor4F colorWithVariance(const ccColor4F& c, const ccColor4F& var, float r1, float r2, float r3,
                            float r4) {
    return ccColor4F{clamp01(c.r + var.r * r1), clamp01(c.g + var.g * r2), clamp01(c.b + var.b * r3),
                     clamp01(c.a + var.a * r4)};
}
} // namespace

// Affects systems constructed afterwards, since a constructor takes its seed once. The same seed
// and the same order of construction repeat the same sequences.
void CCParticleSystem::setRandomSeed(std::uint32_t seed) {
    g_seedSource = seed;
}

CCParticleSystem::CCParticleSystem() : m_randomState(nextSystemSeed()) {}

CCParticleSystem::~CCParticleSystem() {
    if (m_texture)
        m_texture->release();
}

float CCParticleSystem::random11() {
    // The upper 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result lies in [-1, 1): 0x800000 gives 1 - 1 = 0.
    return float(nextRandom(m_randomState) >> 8) / float(1u << 23) - 1.0f;
}

bool CCParticleSystem::initWithTotalParticles(unsigned numberOfParticles) {
    if (numberOfParticles == 0)
        return false;
    if (numberOfParticles > kCCParticleMaxCapacity) {
        qWarning("CCParticleSystem: WARNING: %u particles asked for, capped at %d", numberOfParticles,
                 int(kCCParticleMaxCapacity));
        numberOfParticles = kCCParticleMaxCapacity;
    }
    if (!CCNode::init())
        return false;
    m_totalParticles = numberOfParticles;
    // The array's length must match m_totalParticles, the only bound addParticle() checks before
    // indexing it.
    m_particles.assign(numberOfParticles, CCParticle());
    m_particleCount = 0;
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // CCNode passes !m_running along with the priority, and its onEnter() resumes the target once
    // the system is in a running tree.
    scheduleUpdateWithPriority(1);
    return true;
}

// The system owns one reference to its texture, dropped here on replacement or in the destructor.
// Null leaves it without a texture.
void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (texture == m_texture)
        return;
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
}

void CCParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Discards the living particles at once; their slots stay allocated and are overwritten by
    // later births.
    m_particleCount = 0;
}

// Ends emission only. Particles already born live on in update() until their time runs out.
void CCParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

// Sampled once for each particle at birth, so the stored value does not follow later movement of
// the emitter.
CCPoint CCParticleSystem::currentStartPosition() {
    switch (m_positionType) {
    case kCCPositionTypeFree:
        return convertToWorldSpace(CCPoint());
    case kCCPositionTypeRelative:
        return m_parent ? m_parent->getPosition() : CCPoint();
    default:
        return CCPoint();
    }
}

void CCParticleSystem::addParticle() {
    if (m_particleCount >= m_totalParticles)
        return;
    CCParticle& particle = m_particles[m_particleCount];
    initParticle(particle);
    // The slot just past the living ones was filled in; it counts only if the particle has time to
    // live. Otherwise the next birth reuses it.
    if (particle.timeToLive > 0)
        ++m_particleCount;
}

void CCParticleSystem::initParticle(CCParticle& p) {
    // A variance larger than the lifespan can push the sum below zero: 1 + 2 * -0.75 = -0.5
    // becomes 0, and addParticle() then drops the particle.
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * random11());
    p.pos =
        CCPoint(m_sourcePosition.x + m_posVar.x * random11(), m_sourcePosition.y + m_posVar.y * random11());

    const float r1 = random11(), r2 = random11(), r3 = random11(), r4 = random11();
    const ccColor4F start = colorWithVariance(m_startColor, m_startColorVar, r1, r2, r3, r4);
    const float e1 = random11(), e2 = random11(), e3 = random11(), e4 = random11();
    const ccColor4F end = colorWithVariance(m_endColor, m_endColorVar, e1, e2, e3, e4);
    // Divisor of the per-second rates below; 1 avoids a division by zero for a particle that will
    // be dropped anyway.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = start;
    p.deltaColor = ccColor4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                             (end.a - start.a) / life};

    p.size = std::max(0.0f, m_startSize + m_startSizeVar * random11());
    if (m_endSize == kCCParticleStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * random11());
        // A linear change that reaches the end size at death: from 10 to 30 over 2 seconds is 10
        // per second.
        p.deltaSize = (endSize - p.size) / life;
    }
    const float startSpin = m_startSpin + m_startSpinVar * random11();
    const float endSpin = m_endSpin + m_endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    p.startPos = currentStartPosition();
    const float angle = (m_angle + m_angleVar * random11()) * kDegreesToRadians;
    // Only the current mode's motion fields are written, and updateParticle() reads by the mode
    // set at that moment. Changing the mode while particles live would move them by whatever their
    // slots held before.
    if (m_emitterMode == kCCParticleModeRadius) {
        const float startRadius = m_startRadius + m_startRadiusVar * random11();
        const float endRadius = m_endRadius + m_endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius =
            m_endRadius == kCCParticleStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second despite its name, to match p.angle.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * random11()) * kDegreesToRadians;
    } else {
        const float speed = m_speed + m_speedVar * random11();
        p.dir = CCPoint(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    }
}

void CCParticleSystem::updateParticle(CCParticle& p, ccTime dt) {
    if (m_emitterMode == kCCParticleModeRadius) {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is computed afresh from angle and radius, so the scatter given at birth
        // does not survive the first update. The minus signs put angle 0 on the left: radius 50
        // gives (-50, 0).
        p.pos = CCPoint(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    } else {
        CCPoint accel = m_gravity;
        // The radial and tangential parts need the direction from the source; most effects have none.
        if (p.radialAccel != 0 || p.tangentialAccel != 0) {
            const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            // A particle exactly at the origin has no direction to be pushed in, so only gravity
            // acts on it in this step.
            if (length > 0) {
                const CCPoint radial(p.pos.x / length, p.pos.y / length);
                // The tangential direction is the radial one after a quarter turn: (1, 0) becomes
                // (0, 1).
                accel = radial * p.radialAccel + CCPoint(-radial.y, radial.x) * p.tangentialAccel + m_gravity;
            }
        }
        // The velocity changes first and the move uses the new one: from rest, gravity -10 over
        // 0.1 seconds gives velocity -1 and a move of -0.1.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    }
    // Needs no clamp beyond rounding: both end colours lie in 0 to 1, and update() moves a
    // particle only while it has life left.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void CCParticleSystem::update(ccTime dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0))
        return;
    if (m_particleCount > 0 || m_active)
        appearanceChanged(); // particles move, are born or die: where they were drawn is damaged
    if (m_active) {
        // An infinite rate would make the interval zero, and the emission loop would then never
        // use up its counter.
        if (std::isfinite(m_emissionRate) && m_emissionRate > 0) {
            const float rate = 1.0f / m_emissionRate;
            if (m_particleCount < m_totalParticles)
                m_emitCounter += dt;
            // The remainder carries over to the next step. At 50 particles per second the interval
            // is 0.02, so a step of 0.05 emits two and keeps 0.01.
            while (m_particleCount < m_totalParticles && m_emitCounter > rate) {
                addParticle();
                m_emitCounter -= rate;
            }
            // A full system does not save up particles for later.
            m_emitCounter = std::min(m_emitCounter, rate);
        }
        m_elapsed += dt;
        if (m_duration != kCCParticleDurationInfinity && m_duration < m_elapsed)
            stopSystem();
    }
    unsigned i = 0;
    // Includes the particles born in this same step, which are aged by the full dt at once.
    while (i < m_particleCount) {
        CCParticle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            updateParticle(p, dt);
            ++i;
        } else {
            // The last living particle takes the dead one's place.
            if (i != m_particleCount - 1)
                p = m_particles[m_particleCount - 1];
            // The index stays put so that the particle moved into this slot is aged in this pass
            // too. With three alive and the first dying, the third moves to slot 0 and is handled
            // next; the order of particles is not kept.
            --m_particleCount;
        }
    }
    if (m_particleCount == 0 && !m_active && m_autoRemoveOnFinish && m_parent) {
        // Comes before removeChild(), which may drop the last reference and destroy this system.
        // For the same reason the function returns without touching a member again.
        unscheduleUpdate();
        m_parent->removeChild(this, true);
        return;
    }
    if (m_stepListener)
        m_stepListener(dt); // may remove this system: nothing after it touches the system
}

// ---- particle-designer property lists ----

namespace {
// The byte limit is checked by initWithFile() alone; the entry limit applies to text passed
// straight to initWithPlistData() as well.
constexpr qint64 kMaxPlistBytes = 4 * 1024 * 1024;
constexpr int kMaxPlistEntries = 1000;

// The top-level dictionary of a property list as key -> value text; false when it is not one.
bool readPlistDict(const std::string& xml, std::map<std::string, std::string>& out, QString& error) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    bool inDict = false;
    std::string key;
    bool haveKey = false;
    int entries = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            continue; // entities are never expanded (QXmlStreamReader keeps them unresolved)
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (!inDict) {
            if (name == QLatin1String("dict")) {
                inDict = true;
            } else if (name != QLatin1String("plist")) {
                error = QStringLiteral("the top element is not a dictionary");
                return false;
            }
            continue;
        }
        if (name == QLatin1String("key")) {
            // A second key before any value replaces the first, which is then lost without an
            // error.
            key = reader.readElementText().toStdString();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = QStringLiteral("a value without a key");
            return false;
        }
        // Counts skipped nested values as well. A repeated key counts again, and its later value
        // overwrites the earlier one.
        if (++entries > kMaxPlistEntries) {
            error = QStringLiteral("more than %1 entries").arg(kMaxPlistEntries);
            return false;
        }
        haveKey = false;
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Stored as digits so that the numeric lookup in initWithPlistData() can read
            // booleans.
            out[key] = name == QLatin1String("true") ? "1" : "0";
            reader.skipCurrentElement();
        } else if (name == QLatin1String("dict") || name == QLatin1String("array")) {
            reader.skipCurrentElement(); // nested values are not particle settings
        } else {
            out[key] = reader.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
        }
    }
    // A parse error also ends the loop, as atEnd() turns true, so malformed or truncated text is
    // told apart from a finished document only here.
    if (reader.hasError()) {
        error = reader.errorString();
        return false;
    }
    if (!inDict) {
        error = QStringLiteral("no dictionary");
        return false;
    }
    return true;
}
} // namespace

bool CCParticleSystem::initWithFile(const char* plistFile) {
    const std::string fullPath = CCFileUtils::fullPathFromRelativePath(
        CCFileUtils::pathFromUrlOrPath(plistFile ? plistFile : "").c_str());
    QFile file(QString::fromStdString(fullPath));
    if (fullPath.empty() || !file.open(QIODevice::ReadOnly)) {
        qWarning("CCParticleSystem: WARNING: cannot open the particle file %s", fullPath.c_str());
        return false;
    }
    // Checked before readAll(), so an oversized file is not loaded into memory.
    if (file.size() > kMaxPlistBytes) {
        qWarning("CCParticleSystem: WARNING: the particle file %s is larger than %lld bytes",
                 fullPath.c_str(), kMaxPlistBytes);
        return false;
    }
    const QByteArray data = file.readAll();
    return initWithPlistData(data.toStdString(), QFileInfo(file).absolutePath().toStdString());
}

bool CCParticleSystem::initWithPlistData(const std::string& xml, const std::string& directory) {
    std::map<std::string, std::string> dict;
    QString error;
    if (!readPlistDict(xml, dict, error)) {
        qWarning("CCParticleSystem: WARNING: the particle property list is malformed: %s", qPrintable(error));
        return false;
    }
    // A missing key or text that is no number gives the fallback, whereas a parsed value that is
    // not finite gives 0.
    auto number = [&dict](const char* key, float fallback = 0.0f) {
        const auto found = dict.find(key);
        if (found == dict.end())
            return fallback;
        bool ok = false;
        const double v = QString::fromStdString(found->second).trimmed().toDouble(&ok);
        return ok ? finiteOr0(float(v)) : fallback;
    };
    const double capacity = std::floor(number("maxParticles"));
    // The fraction was cut off first, so 0.5 is refused and 2.9 means 2.
    if (!(capacity >= 1)) {
        qWarning("CCParticleSystem: WARNING: the particle property list has no positive maxParticles");
        return false;
    }
    // An oversized count is passed as the cap plus one, so that initWithTotalParticles() warns and
    // caps it; converting a huge value to unsigned directly would be undefined.
    if (!initWithTotalParticles(capacity > double(kCCParticleMaxCapacity)
                                    ? unsigned(kCCParticleMaxCapacity) + 1
                                    : unsigned(capacity)))
        return false;
    m_angle = number("angle");
    m_angleVar = number("angleVariance");
    m_duration = number("duration", float(kCCParticleDurationInfinity));
    if (m_duration < 0)
        m_duration = kCCParticleDurationInfinity;
    // The list gives the blend factors as OpenGL's numeric constants; the fallbacks are the usual
    // pair for premultiplied alpha.
    m_blendFunc.src = GLenum(number("blendFuncSource", GL_ONE));
    m_blendFunc.dst = GLenum(number("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA));
    m_startColor = ccColor4F{number("startColorRed"), number("startColorGreen"), number("startColorBlue"),
                             number("startColorAlpha")};
    m_startColorVar = ccColor4F{number("startColorVarianceRed"), number("startColorVarianceGreen"),
                                number("startColorVarianceBlue"), number("startColorVarianceAlpha")};
    m_endColor = ccColor4F{number("finishColorRed"), number("finishColorGreen"), number("finishColorBlue"),
                           number("finishColorAlpha")};
    m_endColorVar = ccColor4F{number("finishColorVarianceRed"), number("finishColorVarianceGreen"),
                              number("finishColorVarianceBlue"), number("finishColorVarianceAlpha")};
    m_startSize = number("startParticleSize");
    m_startSizeVar = number("startParticleSizeVariance");
    m_endSize = number("finishParticleSize");
    m_endSizeVar = number("finishParticleSizeVariance");
    m_sourcePosition = CCPoint(number("sourcePositionx"), number("sourcePositiony"));
    m_posVar = CCPoint(number("sourcePositionVariancex"), number("sourcePositionVariancey"));
    m_startSpin = number("rotationStart");
    m_startSpinVar = number("rotationStartVariance");
    m_endSpin = number("rotationEnd");
    m_endSpinVar = number("rotationEndVariance");
    m_emitterMode = int(number("emitterType"));
    // Any type other than the radius mode counts as gravity, so the mode is one of the two that
    // the simulation handles.
    if (m_emitterMode != kCCParticleModeRadius)
        m_emitterMode = kCCParticleModeGravity;
    m_gravity = CCPoint(number("gravityx"), number("gravityy"));
    m_speed = number("speed");
    m_speedVar = number("speedVariance");
    m_radialAccel = number("radialAcceleration");
    m_radialAccelVar = number("radialAccelVariance");
    m_tangentialAccel = number("tangentialAcceleration");
    m_tangentialAccelVar = number("tangentialAccelVariance");
    // The engine's own files: "minRadius" is the radius at birth, "maxRadius" the one at death.
    m_startRadius = number("minRadius");
    m_startRadiusVar = number("minRadiusVariance");
    m_endRadius = number("maxRadius");
    m_endRadiusVar = number("maxRadiusVariance");
    m_rotatePerSecond = number("rotatePerSecond");
    m_rotatePerSecondVar = number("rotatePerSecondVariance");
    m_life = number("particleLifespan");
    m_lifeVar = number("particleLifespanVariance");
    // The rate at which births balance deaths with the array full: 200 particles living 4 seconds
    // need 50 per second. Without a positive lifespan it is 0, and update() emits nothing.
    m_emissionRate = m_life > 0 ? float(m_totalParticles) / m_life : 0.0f;

    const auto embedded = dict.find("textureImageData");
    if (embedded != dict.end() && !QString::fromStdString(embedded->second).trimmed().isEmpty())
        qWarning("CCParticleSystem: WARNING: embedded texture data is not supported, the file name is used");
    const auto texture = dict.find("textureFileName");
    if (texture != dict.end() && !texture->second.empty()) {
        // Only the file name counts: the texture lies beside the property list.
        const std::string name = QFileInfo(QString::fromStdString(texture->second)).fileName().toStdString();
        CCTexture2D* loaded =
            name.empty() ? nullptr
                         : CCTextureCache::sharedTextureCache()->addImage((directory + "/" + name).c_str());
        // A named texture that fails to load fails the whole initialization, although the settings
        // are already stored. A list that names no texture still succeeds.
        if (!loaded)
            return false; // the cache logged why
        setTexture(loaded);
        m_textureFileName = name;
    }
    return true;
}

} // namespace cocos2d
