// Fuzzing driver: the level-file checks the level editor runs on a level file or a stored level
// before using any of it. Whatever the text, the check gives an answer without a script error; a
// level it accepts has four object members and entities with a type and numeric coordinates, so
// loading it cannot fail half-way; the file name made from any level name is never a path.
#include "FuzzCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Q_INIT_RESOURCE declares the resource function in the namespace it is used in: keep it global.
static void initLumoResources() {
    Q_INIT_RESOURCE(lumo_qml);
}

namespace {

QString levelFileSource() {
    initLumoResources();
    QFile file(QStringLiteral(":/qml/Lumo/scripts/LevelFile.js"));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), "the level-file script is in the resources");
    QString source = QString::fromUtf8(file.readAll());
    source.replace(QStringLiteral(".pragma library"), QString());
    return source;
}

QJSValue levelFile(QJSEngine& engine) {
    static const QString source = levelFileSource();
    const QJSValue result = engine.evaluate(source);
    FUZZ_CHECK(!result.isError(), "the level-file script evaluates");
    return engine.globalObject();
}

bool isMap(const QJSValue& value) {
    return value.isObject() && !value.isArray() && !value.isNull();
}

void checkFileName(QJSValue& script, const QJSValue& name) {
    const QString fileName = script.property(QStringLiteral("fileNameOfLevelName")).call({name}).toString();
    FUZZ_CHECK(!fileName.isEmpty(), "a file name is never empty");
    FUZZ_CHECK(!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')),
               "a file name has no folder separator");
    FUZZ_CHECK(!fileName.contains(QLatin1String("..")) && !fileName.startsWith(QLatin1Char('.')),
               "a file name has no parent folder and is not hidden");
}

// The script engine needs an application; it lives until the process ends.
QCoreApplication* application() {
    static int argc = 1;
    static char name[] = "fuzz_LevelFile";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QCoreApplication* app = application();
    (void)app;
    // A fresh engine per input: the script engine keeps what a run allocated until it is destroyed,
    // which the leak check would take for a leak of the input.
    QJSEngine engine;
    QJSValue script = levelFile(engine);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkFileName(script, QJSValue(text));

    const QJSValue problem = script.property(QStringLiteral("problemOfLevelText")).call({QJSValue(text)});
    FUZZ_CHECK(!problem.isError() && problem.isString(), "the check answers with a text");
    if (!problem.toString().isEmpty())
        return 0;
    const QJSValue parsed = script.property(QStringLiteral("parseJson")).call({QJSValue(text)});
    const QJSValue level = script.property(QStringLiteral("normalisedLevel")).call({parsed});
    FUZZ_CHECK(!level.isError(), "an accepted level copies");
    for (const char* member : {"entityData", "editableComponentData", "levelMetaData", "customData"})
        FUZZ_CHECK(isMap(level.property(QLatin1String(member))), "an accepted level has its four members");
    const QJSValue entities = level.property(QStringLiteral("entityData"));
    const QJSValue ids = engine.globalObject()
                             .property(QStringLiteral("Object"))
                             .property(QStringLiteral("keys"))
                             .call({entities});
    const int count = ids.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i) {
        const QJSValue entity = entities.property(ids.property(quint32(i)).toString());
        FUZZ_CHECK(isMap(entity), "an accepted entity is an object");
        const QJSValue type = entity.property(QStringLiteral("entityType"));
        FUZZ_CHECK(type.isString() && !type.toString().isEmpty(), "an accepted entity has a type");
        for (const char* coordinate : {"x", "y", "rotation"}) {
            const QJSValue v = entity.property(QLatin1String(coordinate));
            FUZZ_CHECK(v.isUndefined() || (v.isNumber() && std::isfinite(v.toNumber())),
                       "an accepted coordinate is a finite number");
        }
    }
    const QJSValue name =
        level.property(QStringLiteral("levelMetaData")).property(QStringLiteral("levelName"));
    if (name.isString())
        checkFileName(script, name);
    return 0;
}
