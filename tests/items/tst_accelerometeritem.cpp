// Accelerometer: readings from the kit's accelerometer replace the exposed reading only past the
// threshold; one receiver at a time; the desktop keypad tilts.

#include "AccelerometerItem.h"
#include "itemstestscene.h"

#include <CCAccelerometer.h>
#include <SDL.h>

#include <QSignalSpy>
#include <QVector3D>
#include <QtTest>

using cocos2d::CCAccelerometer;

namespace {

// The settings go into the first item alone. The second starts inactive, so it does not compete
// for the readings until a test activates it.
QByteArray scene(const QString& settings) {
    return QStringLiteral("import QtQuick\nimport Lumo 1.0\n"
                          "Item {\n"
                          "  Accelerometer { objectName: 'first'; %1 }\n"
                          "  Accelerometer { objectName: 'second'; active: false }\n"
                          "}\n")
        .arg(settings)
        .toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(QList<QVector3D>)

class TestAccelerometerItem : public QObject {
    Q_OBJECT
private slots:
    void threshold_data();
    void threshold();
    void oneReceiverAtATime();
    void keypadTilts();
};

// Each row lists the readings to deliver in order, the number of readingChanged signals they must
// cause together, and the reading left exposed at the end.
void TestAccelerometerItem::threshold_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<QVector3D>>("readings");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector3D>("exposed");

    // The default threshold is the float 0.01 and the reading differs from the initial 0 by just
    // that, so the comparison has to be strict.
    QTest::newRow("a change of exactly the threshold: nothing")
        << "" << QList<QVector3D>{{0.01f, 0, 0}} << 0 << QVector3D(0, 0, 0);
    QTest::newRow("past the threshold on one axis")
        << "" << QList<QVector3D>{{0, 0, -0.02f}} << 1 << QVector3D(0, 0, -0.02f);
    // 0.5 is exposed first. 0.505 and 0.509 lie within 0.01 of it on x, as does 0.005 on y, so
    // both are dropped; 0.52 is 0.02 away and gives the second signal. The axes are judged singly:
    // the third reading is about 0.0103 away as a vector, which would pass.
    QTest::newRow("small steps after a change are compared with the exposed reading")
        << "" << QList<QVector3D>{{0.5f, 0, 0}, {0.505f, 0, 0}, {0.509f, 0.005f, 0}, {0.52f, 0, 0}} << 2
        << QVector3D(0.52f, 0, 0);
    // Three axes off by 0.4 do not add up to a change past 0.5; one axis at 0.6 does.
    QTest::newRow("a larger threshold")
        << "changeSignalThreshold: 0.5" << QList<QVector3D>{{0.4f, 0.4f, 0.4f}, {0.6f, 0, 0}} << 1
        << QVector3D(0.6f, 0, 0);
    // A factor of 0 exposes the delivered values as they are, which the rows above also expect
    // with the default factor.
    QTest::newRow("no filter") << "filterFactor: 0" << QList<QVector3D>{{0.3f, 0.2f, 0.1f}} << 1
                               << QVector3D(0.3f, 0.2f, 0.1f);
    QTest::newRow("inactive: nothing")
        << "active: false" << QList<QVector3D>{{1, 1, 1}} << 0 << QVector3D(0, 0, 0);
}

void TestAccelerometerItem::threshold() {
    QFETCH(QString, settings);
    QFETCH(QList<QVector3D>, readings);
    QFETCH(int, count);
    QFETCH(QVector3D, exposed);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    auto* item = s.find<AccelerometerItem>("first");
    QSignalSpy spy(item, &AccelerometerItem::readingChanged);
    for (const QVector3D& r : readings)
        CCAccelerometer::sharedAccelerometer()->deliver(r.x(), r.y(), r.z());
    QCOMPARE(spy.count(), count);
    // The reading holds doubles and QVector3D floats; the cast gives QCOMPARE two operands of the
    // same type.
    QCOMPARE(float(item->reading()->x()), exposed.x());
    QCOMPARE(float(item->reading()->y()), exposed.y());
    QCOMPARE(float(item->reading()->z()), exposed.z());
}

void TestAccelerometerItem::oneReceiverAtATime() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("")));
    auto* first = s.find<AccelerometerItem>("first");
    auto* second = s.find<AccelerometerItem>("second");
    // These are the floats 0.01 and 0.05 widened to double, hence the long digits.
    QCOMPARE(first->changeSignalThreshold(), 0.009999999776482582);
    QCOMPARE(first->filterFactor(), 0.05000000074505806);
    QSignalSpy firstSpy(first, &AccelerometerItem::readingChanged);
    QSignalSpy secondSpy(second, &AccelerometerItem::readingChanged);
    second->setActive(true); // activated last: it alone receives
    CCAccelerometer::sharedAccelerometer()->deliver(1, 0, 0);
    QCOMPARE(firstSpy.count(), 0);
    QCOMPARE(secondSpy.count(), 1);
    // Deactivating an item may clear the registration only if that item holds it; otherwise the
    // second would miss the next reading.
    first->setActive(false); // not the receiver: changes nothing
    CCAccelerometer::sharedAccelerometer()->deliver(0, 1, 0);
    QCOMPARE(secondSpy.count(), 2);
    delete second; // a destroyed item does not stay registered
    // With the first inactive and the second gone nobody is registered, and the delivery below
    // must cope with having no delegate.
    QCOMPARE(CCAccelerometer::sharedAccelerometer()->delegate(), nullptr);
    CCAccelerometer::sharedAccelerometer()->deliver(0, 0, 1);
    QCOMPARE(firstSpy.count(), 0);
}

void TestAccelerometerItem::keypadTilts() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("")));
    auto* item = s.find<AccelerometerItem>("first");
    CCAccelerometer* platform = CCAccelerometer::sharedAccelerometer();
    // Keypad 6 tilts x to 1 and keypad 8 tilts y to 1. Both are held together, so one key must not
    // reset the other's axis.
    QVERIFY(platform->keypadKey(SDLK_KP_6, true));
    QVERIFY(platform->keypadKey(SDLK_KP_8, true));
    QCOMPARE(item->reading()->x(), 1.0);
    QCOMPARE(item->reading()->y(), 1.0);
    QVERIFY(platform->keypadKey(SDLK_KP_6, false));
    QVERIFY(platform->keypadKey(SDLK_KP_4, true));
    QCOMPARE(item->reading()->x(), -1.0);
    QVERIFY(!platform->keypadKey(SDLK_LEFT, true)); // the arrows stay the game's
    QVERIFY(platform->keypadKey(SDLK_KP_4, false));
    QVERIFY(platform->keypadKey(SDLK_KP_8, false));
    // Releasing the last held key of an axis brings that axis back to level.
    QCOMPARE(item->reading()->x(), 0.0);
    QCOMPARE(item->reading()->y(), 0.0);
}

QTEST_MAIN(TestAccelerometerItem)
#include "tst_accelerometeritem.moc"
