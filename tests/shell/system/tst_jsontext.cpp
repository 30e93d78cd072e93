// The engine's JSON text: writer, reader, typeOf and point texts, through the System object as QML
// code uses it.
#include "System.h"
#include "TextFiles.h"

#include <QColor>
#include <QDate>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Type-exact description of a value, so that 2 (unsigned) and 2.0 (double) do not compare equal.
QString describe(const QVariant& value) {
    const int id = value.metaType().id();
    // Maps and lists are taken apart member by member, so a wrong type deep inside shows up too.
    // QVariantMap iterates in ascending key order, which fixes the order of the expected texts: E
    // comes before d because capitals sort first.
    if (id == QMetaType::QVariantMap) {
        QStringList members;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members << it.key() + QLatin1Char('=') + describe(it.value());
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (id == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << describe(item);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // JSON null reads as an invalid value. It has no type name, so it gets a word of its own
    // before one is asked for below.
    if (!value.isValid())
        return QStringLiteral("invalid");
    if (id == QMetaType::Double) {
        const double number = value.toDouble();
        // -0.0 == 0 is true, so the sign bit has to tell the two zeros apart.
        if (number == 0 && std::signbit(number))
            return QStringLiteral("double:-0");
        return QStringLiteral("double:") + QString::number(number, 'g', 17);
    }
    return QString::fromLatin1(value.metaType().name()) + QLatin1Char(':') + value.toString();
}

const char* serializeWarning = "[WARNING]: serializeData can't load ";
} // namespace

// Drives one System object from two sides: through script expressions, where values pass through
// the engine's conversion first, and through direct calls with QVariants of a chosen C++ type. The
// object and the engine are shared by the tests, so a test must not leave either changed.
class tst_JsonText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test pairs a slot with the one named after it plus _data: the data slot fills a table and
    // the test slot runs once for each row.
    void writeFromScript_data();
    void writeFromScript();
    void writeNative_data();
    void writeNative();
    void unwritableValueFails();
    void includesForm_data();
    void includesForm();
    void urlRelativeToSourceDocument();
    void read_data();
    void read();
    void readMalformedKeepsMembersSoFar();
    void deepNestingIsRefused();
    void roundTrip_data();
    void roundTrip();
    void typeOf_data();
    void typeOf();
    void typeOfScriptValues_data();
    void typeOfScriptValues();
    void pointFromString_data();
    void pointFromString();
    void stringifyObject();

private:
    QVariant evaluate(const QString& expression);
    QTemporaryDir m_configDir;
    QQmlEngine m_engine;
    // Owned through the parent given in initTestCase. Members are destroyed before the QObject
    // base deletes its children, so the engine goes first and its context property does not
    // dangle.
    System* m_system = nullptr;
};

void tst_JsonText::initTestCase() {
    QVERIFY(m_configDir.isValid());
    const QString config = m_configDir.filePath(QStringLiteral("config.json"));
    QVERIFY(writeFile(config, R"({"title" : "JSON text"})"));
    // The path has to be set before the System is constructed, because the constructor already
    // consults the configuration. This one names no stage, which leaves the log switch usable.
    System::setConfigFile(config);
    m_system = new System(this);
    // With output off the warnings would be dropped, and the tests that expect them would fail.
    m_system->setLogOutputEnabled(true);
    m_engine.rootContext()->setContextProperty(QStringLiteral("system"), m_system);
    // Loading QtQuick once gives script code its colour type (Qt.rgba).
    QQmlComponent quick(&m_engine);
    quick.setData("import QtQuick\nItem {}", QUrl());
    std::unique_ptr<QObject> item(quick.create());
    QVERIFY2(item, qPrintable(quick.errorString()));
}

// Runs a script expression in the root context and returns its value. A script error yields an
// invalid value, whose text is empty, so a comparison with other text fails and the warning tells
// the reason.
QVariant tst_JsonText::evaluate(const QString& expression) {
    QQmlExpression qmlExpression(m_engine.rootContext(), nullptr, expression);
    const QVariant result = qmlExpression.evaluate();
    if (qmlExpression.hasError())
        qWarning() << qmlExpression.error().toString();
    return result;
}

void tst_JsonText::writeFromScript_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Members come out in key order, not in the order of the script. The whole number 1 gets a
    // decimal point, as script numbers are written as doubles.
    QTest::newRow("object sorted, numbers as doubles") << "system.stringify({b: 1, a: [true, \"x\"]})"
                                                       << R"({ "a" : [ true, "x" ], "b" : 1.0 })";
    QTest::newRow("empty array") << "system.stringify([])"
                                 << "[  ]";
    QTest::newRow("empty object") << "system.stringify({})"
                                  << "{  }";
    QTest::newRow("undefined") << "system.stringify(undefined)"
                               << "null";
    QTest::newRow("null") << "system.stringify(null)"
                          << "null";
    // The script engine undoes the escapes first, so the writer sees a real quote, backslash and
    // line feed and has to put the escapes back.
    QTest::newRow("escapes") << R"(system.stringify("q\"b\\s\n"))"
                             << R"("q\"b\\s\n")";
    QTest::newRow("control escapes") << R"(system.stringify("\b\f\r\t"))"
                                     << R"("\b\f\r\t")";
    QTest::newRow("half") << "system.stringify(0.5)"
                          << "0.5";
    QTest::newRow("negative") << "system.stringify(-0.5)"
                              << "-0.5";
    // Twenty significant digits show the double nearest to 0.1, which lies slightly above it;
    // fewer digits would hide the difference.
    QTest::newRow("twenty digits") << "system.stringify(0.1)"
                                   << "0.10000000000000000555";
    // 1e20 needs 21 digits in plain form, one more than the precision, so the exponent form is
    // used and no .0 is added.
    QTest::newRow("exponent") << "system.stringify(1e20)"
                              << "1e+20";
    // A point has no JSON form of its own; it becomes text that pointFFromString can read back.
    QTest::newRow("point") << "system.stringify(Qt.point(10, 20))"
                           << R"("10.0, 20.0")";
    QTest::newRow("colour") << "system.stringify(Qt.rgba(1, 0.5, 0, 1))"
                            << R"("#ff8000")";
    QTest::newRow("nested") << "system.stringify({o: {k: [1.5, {}]}})"
                            << R"({ "o" : { "k" : [ 1.5, {  } ] } })";
    QTest::newRow("non-ASCII kept") << "system.stringify(\"J\\u00fcrgen \\u263a\")"
                                    << QString::fromUtf8("\"Jürgen ☺\"");
    // JSON has no word for these numbers. They turn into null in place, unlike an unwritable
    // object, which makes the whole text fail.
    QTest::newRow("not a number") << "system.stringify([NaN, Infinity])"
                                  << "[ null, null ]";
}

void tst_JsonText::writeFromScript() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(evaluate(expression).toString(), expected);
}

// Values are built in C++ here because the exact QVariant type decides the form: the int 2 becomes
// 2.0, while the qlonglong -42 stays without a decimal point.
void tst_JsonText::writeNative_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QString>("expected");
    QVariantHash hash;
    hash.insert(QStringLiteral("z"), true);
    hash.insert(QStringLiteral("a"), QStringLiteral("x"));
    QTest::newRow("hash") << QVariant(hash) << QString() << R"({ "a" : "x", "z" : true })";
    QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << QString() << R"([ "a", "b" ])";
    QTest::newRow("byte array as UTF-8")
        << QVariant(QByteArray("\xc3\xbc")) << QString() << QString::fromUtf8("\"ü\"");
    // This is 2^64 - 1. Passing through a double would round it up to 18446744073709551616, so it
    // has to be written as an integer.
    QTest::newRow("unsigned 64") << QVariant(qulonglong(18446744073709551615ull)) << QString()
                                 << "18446744073709551615";
    QTest::newRow("signed 64") << QVariant(qlonglong(-42)) << QString() << "-42";
    QTest::newRow("int from script is a double") << QVariant(2) << QString() << "2.0";
    QTest::newRow("date as text") << QVariant(QDate(2024, 2, 29)) << QString() << "\"2024-02-29\"";
    QTest::newRow("colour lower case") << QVariant(QColor(0xAB, 0xCD, 0xEF)) << QString() << R"("#abcdef")";
    QTest::newRow("url without base")
        << QVariant(QUrl("file:///a/b/img/x.png")) << QString() << R"("file:///a/b/img/x.png")";
    QTest::newRow("file url inside base") << QVariant(QUrl("file:///a/b/img/x.png")) << "file:///a/b/"
                                          << R"("img/x.png")";
    QTest::newRow("file url, plain base") << QVariant(QUrl("file:///a/b/img/x.png")) << "///a/b/"
                                          << R"("img/x.png")";
    // Outside the base only the scheme is cut, so file: goes and ///c/x.png remains.
    QTest::newRow("file url outside base") << QVariant(QUrl("file:///c/x.png")) << "file:///a/b/"
                                           << R"("///c/x.png")";
    // Resource files have two spellings, qrc:/qml/ as a URL and :/qml/ as a file path; a URL in
    // the first form must match a base in the second.
    QTest::newRow("qrc url") << QVariant(QUrl("qrc:/qml/img/x.png")) << ":/qml/"
                             << R"("img/x.png")";
    QTest::newRow("url not escaped") << QVariant(QUrl("http://h/a?b=1")) << QString()
                                     << R"("http://h/a?b=1")";
}

void tst_JsonText::writeNative() {
    QFETCH(QVariant, value);
    QFETCH(QString, basePath);
    QFETCH(QString, expected);
    QCOMPARE(m_system->stringifyWithBasePath(value, QStringList(), basePath), expected);
}

void tst_JsonText::unwritableValueFails() {
    // One unwritable member makes the whole value fail: empty text and one warning.
    QVariantMap map;
    map.insert(QStringLiteral("ok"), 1.0);
    map.insert(QStringLiteral("object"), QVariant::fromValue<QObject*>(this));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(serializeWarning)));
    // The failure travels up from the map through the list, so the good 1.0 in front is lost as
    // well.
    QCOMPARE(m_system->stringify(QVariantList{1.0, map}), QString());
}

// A non-empty include list turns the result into an object with just those names, in the order
// given instead of sorted.
void tst_JsonText::includesForm_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing member is null") << R"(system.stringifyWithBasePath({x: 1}, ["x", "missing"]))"
                                            << R"({ "x" : 1.0, "missing" : null })";
    QTest::newRow("order of includes") << R"(system.stringify({a: 1, b: "t"}, ["b", "a"]))"
                                       << R"({ "b" : "t", "a" : 1.0 })";
    QTest::newRow("non-map data") << R"(system.stringify(5, ["a"]))"
                                  << R"({ "a" : null })";
    QTest::newRow("includes names not escaped") << R"(system.stringify({}, ["a\"b"]))"
                                                << R"({ "a"b" : null })";
}

void tst_JsonText::includesForm() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(evaluate(expression).toString(), expected);
}

void tst_JsonText::urlRelativeToSourceDocument() {
    // URLs in the text are relative to the folder of the document that made the source object.
    QQmlComponent component(&m_engine);
    component.setData("import QtQml\nQtObject { property url picture: Qt.resolvedUrl(\"img/hen.png\") }",
                      QUrl("file:///games/feather/Level.qml"));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVariantMap data;
    data.insert(QStringLiteral("picture"), object->property("picture"));
    QCOMPARE(m_system->stringify(data, QStringList(), object.get()), R"({ "picture" : "img/hen.png" })");
    QCOMPARE(m_system->stringify(data, QStringList(), nullptr),
             R"({ "picture" : "file:///games/feather/img/hen.png" })");

    // One unwritable member in the includes form: logged, written as null, the rest kept.
    data.insert(QStringLiteral("object"), QVariant::fromValue<QObject*>(this));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(serializeWarning)));
    QCOMPARE(m_system->stringify(data, {"object", "picture"}, object.get()),
             R"({ "object" : null, "picture" : "img/hen.png" })");
}

// Expected values are in the notation of describe, so the rows fix the type as well as the value.
// The reader is lenient, and these inputs must pass without a warning.
void tst_JsonText::read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty text") << ""
                                << "{}";
    QTest::newRow("top-level array") << "[1,2]"
                                     << "{}";
    QTest::newRow("top-level string") << R"("x")"
                                      << "{}";
    QTest::newRow("repeated comma") << R"({"a":1.5,,"b":2})"
                                    << "{a=double:1.5,b=qulonglong:2}";
    // Commas act as optional separators, both between list items and between members.
    QTest::newRow("missing commas") << R"({"a":[1 2,,3] "b":true})"
                                    << "{a=[qulonglong:1,qulonglong:2,qulonglong:3],b=bool:true}";
    // The spelling decides the type: a point or an exponent gives a double, a minus sign a signed
    // integer, plain digits an unsigned one. 1-2 is no number as a whole and ends as unsigned 0.
    QTest::newRow("numbers") << R"({"n":-3,"u":7,"d":1e5,"E":2E-2,"x":1-2,"f":-0.25})"
                             << "{E=double:0.02,d=double:100000,f=double:-0.25,n=qlonglong:-3,u=qulonglong:7,"
                                "x=qulonglong:0}";
    // The second number lies below the signed 64-bit range and the third above the unsigned one;
    // the result is zero, not the nearest limit.
    QTest::newRow("numbers that do not convert are unsigned zeros")
        << R"({"m":-,"o":-99999999999999999999,"u":99999999999999999999})"
        << "{m=qulonglong:0,o=qulonglong:0,u=qulonglong:0}";
    // An integer cannot hold a negative zero, so -0 is read as a double even without a decimal
    // point.
    QTest::newRow("negative zero") << R"({"i":-0,"d":-0.0,"z":0})"
                                   << "{d=double:-0,i=double:-0,z=qulonglong:0}";
    // The key z stays in the map with an invalid value, so a null member differs from a missing
    // one.
    QTest::newRow("words") << " \t\r\n{\"t\":true,\"f\":false,\"z\":null}"
                           << "{f=bool:false,t=bool:true,z=invalid}";
    // An unknown escape disappears together with its letter: \q leaves nothing between the smiley
    // and the exclamation mark.
    QTest::newRow("escapes") << R"({"s":"\"\\\/\b\f\n\r\t\u00fc\u263A\q!"})"
                             << QString::fromUtf8("{s=QString:\"\\/\b\f\n\r\tü☺!}");
    QTest::newRow("surrogate pair") << R"({"s":"\ud83d\udc14"})" << QString::fromUtf8("{s=QString:🐔}");
    QTest::newRow("raw non-ASCII") << QString::fromUtf8("{\"s\":\"Hühner\"}")
                                   << QString::fromUtf8("{s=QString:Hühner}");
    QTest::newRow("text after value ignored") << R"({"a":"b"} trailing {)"
                                              << "{a=QString:b}";
    QTest::newRow("nested") << R"({"m":{"k":[{}]}})"
                            << "{m={k=[{}]}}";
}

void tst_JsonText::read() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Turns a warning into a failure, which proves that the lenient cases are accepted silently.
    QTest::failOnWarning(QRegularExpression(".*"));
    QCOMPARE(describe(m_system->parse(text)), expected);
}

void tst_JsonText::readMalformedKeepsMembersSoFar() {
    const QStringList texts{R"({"a":1.5, "b":"open)", R"({"a":1.5, "b" 2})",      R"({"a":1.5, 3:4})",
                            R"({"a":1.5, "b":[1,2)",  R"({"a":1.5, "b":"\u12"})", R"({"a":1.5, "b":wrong})"};
    for (const QString& text : texts) {
        // An expected message that does not arrive also fails the test, so the warning is required
        // for each text, with the input quoted exactly.
        QTest::ignoreMessage(
            QtWarningMsg, QString("[System]- [WARNING]: System can't parse stringData file \"" + text + "\"")
                              .toUtf8()
                              .constData());
        // The broken member is dropped whole: even the list that had already read 1 and 2 leaves
        // no b behind.
        QCOMPARE(describe(m_system->parse(text)), QStringLiteral("{a=double:1.5}"));
    }
}

void tst_JsonText::deepNestingIsRefused() {
    // At 200000 levels a reader that recurses without a limit would exhaust the stack. The
    // brackets are balanced, which leaves depth as the only reason to refuse the text.
    const QString text =
        QStringLiteral("{\"a\":") + QString(200000, QLatin1Char('[')) + QString(200000, ']') + "}";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("can't parse stringData file"));
    QCOMPARE(m_system->parse(text), QVariantMap());
}

void tst_JsonText::roundTrip_data() {
    // The rows hold types that survive the trip: strings, doubles, lists and maps. An int would
    // not, as it is written like 2.0 and comes back as a double.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("umlaut") << QVariant(QString::fromUtf8("Jürgen"));
    // The length is passed because fromUtf16 would otherwise stop at the NUL and leave just a.
    QTest::newRow("embedded NUL") << QVariant(QString::fromUtf16(u"a\u0000b", 3));
    QTest::newRow("quote backslash line feed") << QVariant(QStringLiteral("q\"b\\s\n"));
    QTest::newRow("large double") << QVariant(1e20);
    QTest::newRow("small double") << QVariant(-1.5e-300);
    QTest::newRow("negative half") << QVariant(-0.5);
    QTest::newRow("negative zero") << QVariant(-0.0);
    QTest::newRow("empty list") << QVariant(QVariantList());
    QTest::newRow("empty map") << QVariant(QVariantMap());
    QTest::newRow("nested") << QVariant(QVariantList{QString::fromUtf8("€"), QVariantMap{{"k", 2.5}}});
}

void tst_JsonText::roundTrip() {
    QFETCH(QVariant, value);
    // The reader accepts nothing but an object at the top, so the value travels as member v.
    const QVariantMap map{{QStringLiteral("v"), value}};
    const QString text = m_system->stringify(map);
    // Comparing descriptions is stricter than comparing the maps: -0.0 and 0.0 are equal as values
    // but not as text.
    QCOMPARE(describe(m_system->parse(text)), describe(map));
}

// Some names follow the written form: an int counts as double because it is written with a decimal
// point, and a date as string because it is written as text.
void tst_JsonText::typeOf_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("invalid") << QVariant() << "null";
    QTest::newRow("null pointer") << QVariant::fromValue(nullptr) << "null";
    QTest::newRow("list") << QVariant(QVariantList()) << "list";
    QTest::newRow("string list") << QVariant(QStringList()) << "stringlist";
    QTest::newRow("hash") << QVariant(QVariantHash()) << "hash";
    QTest::newRow("map") << QVariant(QVariantMap()) << "map";
    QTest::newRow("string") << QVariant(QStringLiteral("12")) << "string";
    QTest::newRow("byte array") << QVariant(QByteArray("x")) << "bytearray";
    QTest::newRow("double") << QVariant(2.5) << "double";
    QTest::newRow("int") << QVariant(3) << "double";
    QTest::newRow("boolean") << QVariant(true) << "boolean";
    QTest::newRow("unsigned 64") << QVariant(qulonglong(1)) << "number";
    QTest::newRow("signed 64") << QVariant(qlonglong(-1)) << "number";
    QTest::newRow("unsigned") << QVariant(1u) << "number";
    QTest::newRow("point") << QVariant(QPointF(1, 2)) << "point";
    QTest::newRow("colour") << QVariant(QColor(Qt::red)) << "color";
    QTest::newRow("url") << QVariant(QUrl("file:///x")) << "url";
    QTest::newRow("date") << QVariant(QDate(2020, 1, 1)) << "string";
    QTest::newRow("object") << QVariant::fromValue<QObject*>(this) << "null";
}

void tst_JsonText::typeOf() {
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(m_system->typeOf(value), expected);
}

void tst_JsonText::typeOfScriptValues_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole number") << "1"
                                  << "double";
    QTest::newRow("fraction") << "1.5"
                              << "double";
    QTest::newRow("text") << "'x'"
                          << "string";
    QTest::newRow("array") << "[1, 'x']"
                           << "list";
    QTest::newRow("object") << "({a: 1})"
                            << "map";
    QTest::newRow("boolean") << "false"
                             << "boolean";
    QTest::newRow("undefined") << "undefined"
                               << "null";
    QTest::newRow("null") << "null"
                          << "null";
    QTest::newRow("point") << "Qt.point(1, 2)"
                           << "point";
    QTest::newRow("colour") << "Qt.rgba(0, 0, 1, 1)"
                            << "color";
    QTest::newRow("url") << "Qt.resolvedUrl('a.png')"
                         << "url";
}

void tst_JsonText::typeOfScriptValues() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(evaluate(QStringLiteral("system.typeOf(") + expression + QLatin1Char(')')).toString(), expected);
}

// Exactly one comma with a number on both sides is accepted. The other rows give QPointF(), that
// is (0, 0), with no separate sign of failure.
void tst_JsonText::pointFromString_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("plain") << "3.5,-2" << QPointF(3.5, -2);
    QTest::newRow("as written") << "10.0, 20.0" << QPointF(10, 20);
    QTest::newRow("no comma") << "3.5" << QPointF();
    QTest::newRow("two commas") << "1,2,3" << QPointF();
    QTest::newRow("not a number") << "1,x" << QPointF();
    QTest::newRow("empty half") << ",2" << QPointF();
    QTest::newRow("empty") << "" << QPointF();
}

void tst_JsonText::pointFromString() {
    QFETCH(QString, source);
    QFETCH(QPointF, expected);
    QCOMPARE(m_system->pointFFromString(source), expected);
}

void tst_JsonText::stringifyObject() {
    QQmlComponent component(&m_engine);
    component.setData("import QtQml\nQtObject { objectName: \"hen\"; property real speed: 2.5;"
                      " property string label: \"Jürgen\"; property url icon: \"img/a.png\";"
                      " property var extra: ({k: [1, \"x\"]}) }",
                      QUrl("file:///g/Entity.qml"));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(m_system->stringifyObject(object.get(), {"speed", "icon", "label"}),
             QString::fromUtf8(R"({ "speed" : 2.5, "icon" : "img/a.png", "label" : "Jürgen" })"));
    // Without a list the properties come in key order, and the inherited objectName is among them.
    // The var keeps its nested structure, with the 1 written as 1.0.
    QCOMPARE(
        m_system->stringifyObject(object.get()),
        QString::fromUtf8(R"({ "extra" : { "k" : [ 1.0, "x" ] }, "icon" : "img/a.png", "label" : "Jürgen", )"
                          R"("objectName" : "hen", "speed" : 2.5 })"));
    QCOMPARE(m_system->stringifyObject(nullptr), QStringLiteral("null"));
    QCOMPARE(m_system->stringifyObject(nullptr, {"a"}), QStringLiteral(R"({ "a" : null })"));
}

// QTEST_MAIN supplies main with an application object. The include after it brings in the
// meta-object code, needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_JsonText)
#include "tst_jsontext.moc"
