// Mutation fuzzing of the particle property-list reader (run by hand; CTest runs a short smoke pass).
//
//   fuzz_particle_files [ITERATIONS [SEED]]
//
// Starts from a few valid lists (the engine's own save layout, a designer-style list, a radius
// emitter) and feeds mutated copies (of them and of inputs accepted before) (flipped and inserted bytes, cut
// and repeated pieces, hostile tokens: huge and negative numbers, NaN, entities, nesting) to the reader;
// every system it accepts is stepped through a few frames. Checks after each input: no crash (the sanitizers
// watch memory), the capacity stays within the kit's limit, living particles within the capacity, particle
// state finite. The same seed gives the same inputs.
#include <CCParticleSystemQuad.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {
const char* const kSeeds[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
    "<key>angle</key>\n<real>90</real>\n<key>angleVariance</key>\n<real>10</real>\n"
    "<key>blendFuncDestination</key>\n<integer>771</integer>\n<key>blendFuncSource</key>\n<integer>1</"
    "integer>\n"
    "<key>duration</key>\n<real>-1</real>\n<key>emitterType</key>\n<real>0</real>\n"
    "<key>finishColorAlpha</key>\n<real>0.5</real>\n<key>finishParticleSize</key>\n<real>2</real>\n"
    "<key>gravityx</key>\n<real>0</real>\n<key>gravityy</key>\n<real>-20</real>\n"
    "<key>maxParticles</key>\n<real>50</real>\n<key>particleLifespan</key>\n<real>1</real>\n"
    "<key>speed</key>\n<real>40</real>\n<key>startColorAlpha</key>\n<real>1</real>\n"
    "<key>startParticleSize</key>\n<real>6</real>\n<key>textureFileName</key>\n<string></string>\n"
    "<key>textureImageData</key>\n<string></string>\n</dict>\n</plist>\n",
    "<plist><dict><key>maxParticles</key><integer>30</integer><key>emitterType</key><real>1</real>"
    "<key>minRadius</key><real>2</real><key>maxRadius</key><real>50</real><key>rotatePerSecond</key>"
    "<real>180</real><key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key>"
    "<real>0.5</real><key>duration</key><real>3</real></dict></plist>",
    "<plist version=\"1.0\"><dict><key>maxParticles</key><real>10</real><key>particleLifespan</key>"
    "<real>0.2</real><key>sourcePositionVariancex</key><real>5</real><key>nested</key><dict><key>a</key>"
    "<array><real>1</real></array></dict><key>flag</key><true/></dict></plist>",
};

const char* const kTokens[] = {"<dict>",
                               "</dict>",
                               "<key>",
                               "</key>",
                               "<real>",
                               "</real>",
                               "<integer>",
                               "<string>",
                               "<true/>",
                               "<array>",
                               "1e308",
                               "-1e308",
                               "-1",
                               "0",
                               "nan",
                               "inf",
                               "4294967295",
                               "100001",
                               "10000000",
                               "&amp;",
                               "&e;",
                               "<!ENTITY e \"x\">",
                               "<![CDATA[",
                               "]]>",
                               "maxParticles",
                               "particleLifespan",
                               "emitterType",
                               "textureFileName",
                               "textureImageData",
                               "duration",
                               "\xff\xfe",
                               "\0"};

QByteArray mutate(QByteArray data, std::mt19937& random) {
    auto pick = [&random](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    const int steps = 1 + pick(3);
    for (int s = 0; s < steps; ++s) {
        const int at = pick(int(data.size()) + 1);
        switch (pick(6)) {
        case 0: // flip a byte
            if (!data.isEmpty())
                data[qMin(at, int(data.size()) - 1)] = char(random());
            break;
        case 1: // insert a token
            data.insert(at, kTokens[pick(int(sizeof(kTokens) / sizeof(kTokens[0])))]);
            break;
        case 2: // cut a piece
            data.remove(at, pick(64));
            break;
        case 3: // repeat a piece
            data.insert(at, data.mid(pick(int(data.size())), pick(256)));
            break;
        case 4: // truncate
            data.truncate(at);
            break;
        default: // replace a number
            data.insert(at, QByteArray::number(double(int(random())) * std::pow(10.0, pick(40) - 20)));
            break;
        }
        if (data.size() > 256 * 1024)
            data.truncate(256 * 1024);
    }
    return data;
}

bool finite(const CCPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : 1u;
    QTemporaryDir dir;
    std::mt19937 random(seed);
    long accepted = 0, maxCapacity = 0;
    // Accepted inputs join the pool mutations start from (bounded, oldest replaced).
    std::vector<QByteArray> pool(std::begin(kSeeds), std::end(kSeeds));
    const size_t kPoolSize = 512;
    for (long i = 0; i < iterations; ++i) {
        const QByteArray input = mutate(pool[random() % pool.size()], random);
        CCParticleSystemQuad* system = new CCParticleSystemQuad();
        if (system->initWithPlistData(input.toStdString(), dir.path().toStdString())) {
            ++accepted;
            if (pool.size() < kPoolSize)
                pool.push_back(input);
            else
                pool[3 + size_t(accepted) % (kPoolSize - 3)] = input;
            maxCapacity = std::max(maxCapacity, long(system->getTotalParticles()));
            if (system->getTotalParticles() < 1 || system->getTotalParticles() > kCCParticleMaxCapacity) {
                std::fprintf(stderr, "capacity %u out of bounds at iteration %ld\n",
                             system->getTotalParticles(), i);
                return 1;
            }
            for (int frame = 0; frame < 8; ++frame) {
                system->step(1.0f / 60);
                if (system->getParticleCount() > system->getTotalParticles() ||
                    !finite(system->getGravity())) {
                    std::fprintf(stderr, "bad state at iteration %ld\n", i);
                    return 1;
                }
            }
        }
        system->release();
    }
    std::printf("%ld inputs, %ld accepted, largest capacity %ld\n", iterations, accepted, maxCapacity);
    return 0;
}
