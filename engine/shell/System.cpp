/*
 * Loads the game's configuration, converts values to JSON text and back, pauses timers and
 * animations below an object, and derives the device and installation identifiers. The constructor
 * takes the screen orientation and build stage from a process-wide configuration cache, so
 * setConfigFile must run before it to affect them. The stage then decides whether message output
 * may be switched on at all. The stringify variants all end in one method that takes an include
 * list and a base path. Pausing fills three lists of guarded pointers, which resuming works
 * through and empties.
 */
#include "System.h"

#include "QmlBindingInspector.h"

#include "JsonTextReader.h"
#include "JsonTextWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QNetworkInterface>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUntypedBindable>
#include <QtDebug>

namespace {
// Message output while logging is off: everything is dropped.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// The handler that was in place before the first switch-off; switching on puts it back, so an
// application's or a test harness's own handler survives (nullptr is Qt's default output).
QtMessageHandler g_handlerBeforeDropping = nullptr;

void installDroppingHandler() {
    // Switching off may happen several times in a row. Only a handler other than dropMessage is
    // remembered, since saving dropMessage itself would make restoreMessageOutput bring back the
    // silence.
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    if (previous != dropMessage)
        g_handlerBeforeDropping = previous;
}

void restoreMessageOutput() {
    // The active handler is learnt from the return value of the exchange, so the saved one goes in
    // first and the exchange is undone if dropping was not in force.
    const QtMessageHandler previous = qInstallMessageHandler(g_handlerBeforeDropping);
    if (previous != dropMessage)
        qInstallMessageHandler(previous); // output was not switched off by us: leave it as it was
}

// The configuration is shared by every System and every caller in the process.
struct ConfigurationCache {
    QString explicitFile;
    // Empty counts as not loaded, so a file that yields no members is read again on the next
    // request.
    QVariantMap values;
};

ConfigurationCache& configurationCache() {
    static ConfigurationCache cache;
    return cache;
}

void logSerializeFailure(const QVariant& value) {
    // The value is logged by its text form; a map, which has none, shows as empty quotes.
    qWarning().noquote() << QStringLiteral("[WARNING]: serializeData can't load ") + QLatin1Char('"') +
                                JsonTextWriter::unwrapped(value).toString() + QLatin1Char('"');
}

// Clearing these bits after each character keeps the hash below 2^28, so the next shift by four
// pushes nothing out of 32 bits.
constexpr quint32 topFourBits = 0xf0000000u;
} // namespace

System::System(QObject* parent) : QObject(parent) {
    // The comparison is case-sensitive, and a missing or unknown value ends in
    // ScreenOrientationAuto. This read comes before the log switch below, so a warning about a
    // missing configuration still goes to the handler in place until then.
    const QString orientation = getConfigValue(QStringLiteral("orientation")).toString();
    if (orientation == QLatin1String("landscape"))
        m_screenOrientation = ScreenOrientationLandscape;
    else if (orientation == QLatin1String("portrait"))
        m_screenOrientation = ScreenOrientationPortrait;
    else if (orientation == QLatin1String("sensorLandscape"))
        m_screenOrientation = ScreenOrientationSensorLandscape;
    else if (orientation == QLatin1String("sensorPortrait"))
        m_screenOrientation = ScreenOrientationSensorPortrait;
    else
        m_screenOrientation = ScreenOrientationAuto;

    // Must be set before setLogOutputEnabled runs, which consults it. A missing "stage" counts as
    // not published.
    m_publishBuild = getConfigValue(QStringLiteral("stage")).toString() == QLatin1String("publish");

    // The address comes first because the identifier is its hash; with no address found, the
    // identifier is "0".
    m_macAddress = firstHardwareAddress();
    m_udid = udidForAddress(m_macAddress);

    // A publish build starts silent and a debug build starts logging. Any other build logs only on
    // the mobile platforms named here, so a desktop release build starts silent.
    const Platform p = platform();
    bool logOn = false;
    if (m_publishBuild)
        logOn = false;
    else if (debugBuild())
        logOn = true;
    else
        logOn = p == IOS || p == Android || p == BlackBerry;
    setLogOutputEnabled(logOn);
}

System::~System() = default;

// Android is tested before Linux because Qt defines Q_OS_LINUX on Android as well; in the other
// order Android would report Linux.
System::Platform System::platform() const {
#if defined(Q_OS_IOS)
    return IOS;
#elif defined(Q_OS_ANDROID)
    return Android;
#elif defined(Q_OS_MACOS)
    return Mac;
#elif defined(Q_OS_WIN)
    return Windows;
#elif defined(Q_OS_LINUX)
    return Linux;
#else
    return Unknown;
#endif
}

bool System::debugBuild() const {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool System::desktopPlatform() const {
    const Platform p = platform();
    return p == Mac || p == Windows || p == Linux;
}

void System::setLogOutputEnabled(bool enabled) {
    if (m_publishBuild && enabled)
        return;
    // The handler is exchanged before the flag is compared. The flag starts as false, so returning
    // early on an equal value would leave the constructor's first switch-off without effect.
    if (enabled)
        restoreMessageOutput();
    else
        installDroppingHandler();
    if (m_logOutputEnabled == enabled)
        return;
    m_logOutputEnabled = enabled;
    emit logOutputEnabledChanged();
}

void System::setConfigFile(const QString& path) {
    ConfigurationCache& cache = configurationCache();
    // The cached values must go together with the path, otherwise configuration() would keep
    // answering from the previous file.
    cache.explicitFile = path;
    cache.values.clear();
}

const QVariantMap& System::configuration() {
    ConfigurationCache& cache = configurationCache();
    if (!cache.values.isEmpty())
        return cache.values;

    // Candidates are listed by priority, and the first one that exists decides.
    QStringList candidates;
    if (!cache.explicitFile.isEmpty())
        candidates << cache.explicitFile;
    // applicationDirPath needs an application object, so without one only the explicit file and
    // the built-in resource are tried.
    if (QCoreApplication::instance())
        candidates
            << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qml/config.json"));
    candidates << QStringLiteral(":/qml/config.json");

    for (const QString& candidate : std::as_const(candidates)) {
        if (!QFileInfo(candidate).isFile())
            continue;
        QFile file(candidate);
        QString text;
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        if (!text.trimmed().isEmpty()) {
            cache.values = parseText(text);
            return cache.values;
        }
        // A missing file lets the search go on, but a file that exists and has no usable text ends
        // it. The lower-priority places are then not consulted and the result is an empty map.
        break; // the file in effect is empty or unreadable
    }
    qWarning("WARNING: cant find config.json file");
    return cache.values;
}

QVariant System::getConfigValue(const QString& configPath) {
    // The whole string is one key: "a.b" looks for a member of that name and does not descend into
    // "a".
    return configuration().value(configPath);
}

QVariantMap System::parseText(const QString& text) {
    bool ok = true;
    // The reader's result is returned even when it reports an error, so the warning is the only
    // sign of malformed text.
    QVariantMap result = JsonTextReader::parse(text, &ok);
    if (!ok)
        qWarning().noquote() << QStringLiteral("[System]- [WARNING]: System can't parse stringData file") +
                                    QLatin1String(" \"") + text + QLatin1Char('"');
    return result;
}

QVariantMap System::parse(const QString& stringData) {
    return parseText(stringData);
}

QString System::stringify(const QVariant& data) {
    return stringifyWithBasePath(data, QStringList(), QString());
}

QString System::stringify(const QVariant& data, const QStringList& includes) {
    return stringifyWithBasePath(data, includes, QString());
}

QString System::stringify(const QVariant& data, const QStringList& includes, QObject* sourceObject) {
    return stringifyWithBasePath(data, includes, basePathOf(sourceObject));
}

QString System::stringifyWithBasePath(const QVariant& data) {
    return stringifyWithBasePath(data, QStringList());
}

QString System::stringifyWithBasePath(const QVariant& data, const QStringList& includes) {
    return stringifyWithBasePath(data, includes, QString());
}

QString System::stringifyWithBasePath(const QVariant& data, const QStringList& includes,
                                      const QString& basePath) {
    QString out;
    // Without includes the value is written whole, whatever its type, and a failure gives an empty
    // string. With includes the value is treated as a map, and the result is an object text even
    // if single members fail.
    if (includes.isEmpty()) {
        if (JsonTextWriter::write(data, basePath, out))
            return out;
        logSerializeFailure(data);
        return QString();
    }

    const QVariantMap members = JsonTextWriter::unwrapped(data).toMap();
    out += QLatin1Char('{');
    // Each member is written to this buffer first, so whatever a failed write leaves behind never
    // reaches the result. Members follow the order of includes: for a and b with the entry texts 1
    // and null the result is { "a" : 1, "b" : null }.
    QString entry;
    for (qsizetype i = 0; i < includes.size(); ++i) {
        const QString& name = includes.at(i);
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1String(" \"") + name + QLatin1String("\" : ");
        const QVariant value = members.value(name);
        entry.clear();
        if (JsonTextWriter::write(value, basePath, entry)) {
            out += entry;
        } else {
            // A member that cannot be written is null, so the rest of the text stays readable.
            logSerializeFailure(value);
            out += QLatin1String("null");
        }
    }
    out += QLatin1String(" }");
    return out;
}

QString System::stringifyObject(QObject* data) {
    return stringifyObject(data, QStringList());
}

QString System::stringifyObject(QObject* data, const QStringList& includedProperties) {
    if (!data)
        return stringify(QVariant(), includedProperties, nullptr);
    QVariantMap members;
    // The meta-object lists inherited properties too, such as objectName, but not dynamic ones
    // added with setProperty.
    const QMetaObject* meta = data->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable())
            continue;
        const QString name = QString::fromLatin1(property.name());
        // Filtering before the read keeps the getters of unwanted properties from running.
        if (!includedProperties.isEmpty() && !includedProperties.contains(name))
            continue;
        members.insert(name, property.read(data));
    }
    // The include list is passed on so that the text follows its order instead of the map's sorted
    // keys. The object itself supplies the base path for URLs.
    return stringify(members, includedProperties, data);
}

QVariantMap System::jsonMapWithPropertiesResolved(const QVariant&, const QStringList&) {
    return QVariantMap();
}

QVariantMap System::jsonMapForObjectWithPropertiesResolved(const QVariant&, const QStringList&, QObject*) {
    return QVariantMap();
}

QString System::typeOf(const QVariant& value) {
    using Kind = JsonTextWriter::Kind;
    // Wrapped script values are unwrapped first so that the content is classified. Integers of
    // either kind give "number" while floating-point values give "double", and unsupported types
    // cannot be told apart from null.
    switch (JsonTextWriter::kindOf(JsonTextWriter::unwrapped(value))) {
    case Kind::Null:
    case Kind::Unsupported:
        return QStringLiteral("null");
    case Kind::List:
        return QStringLiteral("list");
    case Kind::StringList:
        return QStringLiteral("stringlist");
    case Kind::Hash:
        return QStringLiteral("hash");
    case Kind::Map:
        return QStringLiteral("map");
    case Kind::String:
    case Kind::Text:
        return QStringLiteral("string");
    case Kind::ByteArray:
        return QStringLiteral("bytearray");
    case Kind::Double:
        return QStringLiteral("double");
    case Kind::Bool:
        return QStringLiteral("boolean");
    case Kind::UInt64:
    case Kind::Integer:
        return QStringLiteral("number");
    case Kind::Point:
        return QStringLiteral("point");
    case Kind::Color:
        return QStringLiteral("color");
    case Kind::Url:
        return QStringLiteral("url");
    }
    return QStringLiteral("null");
}

bool System::isPropertySerializableAtPooling(QObject* object, const QString& propertyName) {
    if (!object)
        return false;
    const QQmlProperty property(object, propertyName);
    // isProperty rules out signal handler names such as "onClicked", which QQmlProperty also
    // resolves.
    if (!property.isValid() || !property.isProperty() || !property.isWritable())
        return false;
    return !QmlBindingInspector::hasBinding(object, propertyName);
}

void System::outputDeclarativePropertyInformation(QObject*, const QString&) {}

void System::pauseGameForObject(QObject* object) {
    if (object) {
        // The search is recursive and follows QObject parents, not visual ones. The object itself
        // is not part of the result.
        const QList<QObject*> descendants = object->findChildren<QObject*>();
        for (QObject* child : descendants) {
            if (QTimer* timer = qobject_cast<QTimer*>(child)) {
                // Only timers that are running are stopped and remembered, so one that was already
                // idle stays idle after the resume, and a second pause does not record the same
                // stopped timer again.
                if (timer->isActive()) {
                    timer->stop();
                    m_pausedTimers.append(timer);
                }
            } else if (child->inherits("QQmlTimer")) {
                if (child->property("running").toBool()) {
                    child->setProperty("running", false);
                    m_pausedQmlTimers.append(child);
                }
            } else if (child->inherits("QQuickAbstractAnimation")) {
                // An animation that is already paused is left out, otherwise the resume would
                // start one that the game had paused itself.
                if (child->property("running").toBool() && !child->property("paused").toBool()) {
                    child->setProperty("paused", true);
                    m_pausedAnimations.append(child);
                }
            }
        }
    }
    // The paused state is set even for a null object, where no timer or animation is touched.
    setGamePaused(true);
}

void System::resumeGameForObject(QObject*) {
    // The argument is ignored: everything remembered is resumed, whichever object it was paused
    // for. Timers begin a full interval again, so a 1000 ms timer stopped after 900 ms waits
    // another 1000 ms, while animations continue from where they stood.
    for (const QPointer<QTimer>& timer : std::as_const(m_pausedTimers)) {
        if (timer)
            timer->start();
    }
    for (const QPointer<QObject>& timer : std::as_const(m_pausedQmlTimers)) {
        if (timer)
            timer->setProperty("running", true);
    }
    for (const QPointer<QObject>& animation : std::as_const(m_pausedAnimations)) {
        if (animation)
            animation->setProperty("paused", false);
    }
    // Cleared before the signal below, so a handler that pauses again starts with empty lists.
    m_pausedTimers.clear();
    m_pausedQmlTimers.clear();
    m_pausedAnimations.clear();
    setGamePaused(false);
}

void System::setGamePaused(bool paused) {
    if (m_gamePaused == paused)
        return;
    m_gamePaused = paused;
    emit gamePausedChanged();
}

QPointF System::pointFFromString(const QString& source) {
    if (source.count(QLatin1Char(',')) != 1)
        return QPointF();
    // For "3.5,20" the comma is at index 3, which gives x from "3.5" and y from "20". If either
    // part is not a number, both are discarded.
    const qsizetype comma = source.indexOf(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    const double x = source.left(comma).toDouble(&okX);
    const double y = source.mid(comma + 1).toDouble(&okY);
    return okX && okY ? QPointF(x, y) : QPointF();
}

QString System::installationId() const {
    if (!m_installationId.isEmpty())
        return m_installationId;
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    // The storage place follows the application's organization and name, so these must be set
    // before the first call for the id to be found again.
    QSettings settings;
    QString id = settings.value(QStringLiteral("installationId")).toString();
    // A missing or malformed stored value is replaced by a new one.
    if (!form.match(id).hasMatch()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        id.clear();
        // Each 32-bit word is padded to eight digits, so 0x1a becomes "0000001a". Without the
        // padding an id could come out shorter than 32 digits and be rejected on the next start.
        for (quint32 word : words)
            id += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
        settings.setValue(QStringLiteral("installationId"), id);
        // Writes at once, so that the status checked next covers this change.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            qWarning("System: WARNING: the installation id could not be stored; it lasts for this run only");
    }
    m_installationId = id;
    return m_installationId;
}

QString System::udidForAddress(const QString& macAddress) {
    quint32 h = 0;
    for (const QChar c : macAddress) {
        // For "01" the first character gives 48 and the second 48 * 16 + 49 = 817. Bits that reach
        // the top four positions are folded back into bits 5 to 8 and then removed.
        h = (h << 4) + c.unicode();
        h ^= (h & topFourBits) >> 23;
        h &= ~topFourBits;
    }
    return QString::number(h);
}

QString System::firstHardwareAddress() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Interfaces without a hardware address are passed over, and the first remaining one in
        // the system's order wins.
        const QString address = interface.hardwareAddress();
        if (!address.isEmpty())
            return address;
    }
    return QString();
}

QString System::basePathOf(QObject* object) {
    if (!object)
        return QString();
    const QQmlContext* context = qmlContext(object);
    if (!context)
        return QString();
    const QString url = context->baseUrl().toString();
    // Keeps the trailing slash: "qrc:/qml/Main.qml" gives "qrc:/qml/". With no slash, lastIndexOf
    // is -1 and the result is empty.
    return url.left(url.lastIndexOf(QLatin1Char('/')) + 1);
}

QString System::screenshotPath(const QString& fileName, qreal x, qreal y, qreal with, qreal height) {
    if (fileName.isEmpty()) {
        qWarning("[WARNING] screenshot - No filename specified!");
        return QString();
    }
    if (x < 0 || y < 0 || with <= 0 || height <= 0) {
        qWarning("[WARNING] wrong dimension!");
        return QString();
    }
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // An absolute name is made relative so that one check serves both forms. With documents in
    // "/docs", "/docs/shots/a.png" becomes "shots/a.png", while "/tmp/a.png" becomes
    // "../tmp/a.png" and is refused below.
    QString relative = QDir::isAbsolutePath(fileName) ? documents.relativeFilePath(fileName) : fileName;
    // Names may come from loaded data: never write outside the documents folder.
    const QStringList segments = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')).split('/');
    // Whole segments are compared, so a name such as "a..b.png" is still accepted.
    if (segments.contains(QStringLiteral(".."))) {
        qWarning().noquote() << QStringLiteral(
                                    "[WARNING] screenshot - file name leaves the documents folder: ") +
                                    fileName;
        return QString();
    }
    if (!relative.contains(QLatin1Char('.'))) {
        qWarning("[WARNING] No ending specified!");
        return QString();
    }
    // Folders are made only after the checks above, so a refused name leaves nothing behind. This
    // must also precede the added slash, which would turn "shots" into the absolute path "/shots".
    const qsizetype lastSlash = relative.lastIndexOf(QLatin1Char('/'));
    if (lastSlash > 0)
        documents.mkpath(relative.left(lastSlash));
    if (!relative.startsWith(QLatin1Char('/')))
        relative.prepend(QLatin1Char('/'));
    return documents.path() + relative;
}
