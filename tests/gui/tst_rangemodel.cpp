// The range model of the GUI sliders: the value <-> position mapping, snapping and range rules.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

// Feeds a QML RangeModel one set of properties at a time and checks the value and position that
// come out. Each test builds its own model through create(), drives it by calling setValue and
// setPosition or by writing properties, and reads the results back by property name. The engine is
// shared by the models and must outlive them. The table test covers mapping, clamping and
// snapping; the others cover a range that moves under a value and the change signals.
class TestRangeModel : public QObject {
    Q_OBJECT
private slots:
    void mapsValueAndPosition_data();
    void mapsValueAndPosition();
    void rangeChangesKeepTheRawValue();
    void maximumBelowMinimumMovesTheMinimum();
    void signalsOnlyOnRealChanges();

private:
    std::unique_ptr<QObject> create(const QString& properties);
    QQmlEngine engine;
};

std::unique_ptr<QObject> TestRangeModel::create(const QString& properties) {
    QQmlComponent component(&engine);
    const QString text = QStringLiteral("import QtQuick 2.15\nimport \"file:%1\"\nRangeModel { %2 }")
                             .arg(QStringLiteral(GUI_QML_DIR), properties);
    component.setData(text.toUtf8(), QUrl::fromLocalFile(QStringLiteral(GUI_QML_DIR "/test.qml")));
    // The object outlives the component that made it and belongs to the caller. A QML error leaves
    // it null: the errors are printed here and the caller's QVERIFY ends the test.
    std::unique_ptr<QObject> model(component.create());
    if (!model)
        qWarning() << component.errorString();
    return model;
}

void TestRangeModel::mapsValueAndPosition_data() {
    QTest::addColumn<QString>("setup"); // the model's properties
    QTest::addColumn<QString>("call");  // "value" or "position"
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("position");
    // Ten value units lie over 100 position units from 10 on: position = 10 + 10 * value, so 2.5
    // gives 35. The closing semicolon lets a row append another property.
    const QString track = QStringLiteral("minimumValue: 0; maximumValue: 10; positionAtMinimum: 10; "
                                         "positionAtMaximum: 110;");
    QTest::newRow("linear") << track << "value" << 2.5 << 2.5 << 35.0;
    QTest::newRow("below the minimum") << track << "value" << -4.0 << 0.0 << 10.0;
    QTest::newRow("above the maximum") << track << "value" << 12.0 << 10.0 << 110.0;
    QTest::newRow("position maps back") << track << "position" << 60.0 << 5.0 << 60.0;
    QTest::newRow("position beyond the track") << track << "position" << 500.0 << 10.0 << 110.0;
    // 4.5 is as far from 3 as from 6: the tie goes to 3, at position 10 + 30 = 40.
    QTest::newRow("step: midpoint takes the lower") << track + "stepSize: 3;"
                                                    << "value" << 4.5 << 3.0 << 40.0;
    QTest::newRow("step: nearer upper") << track + "stepSize: 3;"
                                        << "value" << 4.6 << 6.0 << 70.0;
    QTest::newRow("step: top capped at the maximum") << track + "stepSize: 3;"
                                                     << "value" << 10.0 << 10.0 << 110.0;
    // 9.6 lies between the steps 9 and 12, but 12 is capped to 10 before the nearer one is picked.
    // 9.6 is then 0.6 from 9 and 0.4 from 10; measured against 12 it would fall to 9.
    QTest::newRow("step: near the top") << track + "stepSize: 3;"
                                        << "value" << 9.6 << 10.0 << 110.0;
    // A step of 3 is 30 position units, which puts stops at 10, 40 and 70. 52 is 12 from 40 and 18
    // from 70, hence value 3.
    QTest::newRow("step: position snaps in position units") << track + "stepSize: 3;"
                                                            << "position" << 52.0 << 3.0 << 40.0;
    QTest::newRow("negative step is no step") << track + "stepSize: -2;"
                                              << "value" << 4.5 << 4.5 << 55.0;
    // Inverted, positions count back from 110: 110 - 25 = 85, and in the next row (110 - 100) / 10
    // = 1.
    QTest::newRow("inverted") << track + "inverted: true;"
                              << "value" << 2.5 << 2.5 << 85.0;
    QTest::newRow("inverted position") << track + "inverted: true;"
                                       << "position" << 100.0 << 1.0 << 100.0;
    // A range of width 0 has no slope to divide by: the value is held at 5 and the position at
    // positionAtMinimum.
    QTest::newRow("empty value range")
        << "minimumValue: 5; maximumValue: 5; positionAtMinimum: 10; positionAtMaximum: 110;"
        << "value" << 7.0 << 5.0 << 10.0;
    QTest::newRow("empty position range") << "minimumValue: 0; maximumValue: 10;"
                                          << "position" << 30.0 << 0.0 << 0.0;
}

void TestRangeModel::mapsValueAndPosition() {
    QFETCH(QString, setup);
    QFETCH(QString, call);
    QFETCH(double, input);
    QFETCH(double, value);
    QFETCH(double, position);
    auto model = create(setup);
    QVERIFY(model);
    const char* method = call == QLatin1String("value") ? "setValue" : "setPosition";
    QVERIFY(QMetaObject::invokeMethod(model.get(), method, Q_ARG(QVariant, input)));
    QCOMPARE(model->property("value").toDouble(), value);
    QCOMPARE(model->property("position").toDouble(), position);
}

void TestRangeModel::rangeChangesKeepTheRawValue() {
    // The value set is kept through ranges that cannot hold it, and comes back when they can.
    auto model =
        create(QStringLiteral("maximumValue: 10; positionAtMinimum: 0; positionAtMaximum: 100; value: 8"));
    QVERIFY(model);
    QCOMPARE(model->property("value").toDouble(), 8.0);
    QCOMPARE(model->property("position").toDouble(), 80.0);
    model->setProperty("maximumValue", 5.0);
    QCOMPARE(model->property("value").toDouble(), 5.0);
    QCOMPARE(model->property("position").toDouble(), 100.0);
    // 8 is back although 5 was read in between, and 8 / 20 * 100 = 40.
    model->setProperty("maximumValue", 20.0);
    QCOMPARE(model->property("value").toDouble(), 8.0);
    QCOMPARE(model->property("position").toDouble(), 40.0);
    model->setProperty("positionAtMaximum", 200.0);
    QCOMPARE(model->property("position").toDouble(), 80.0);
    model->setProperty("inverted", true);
    QCOMPARE(model->property("position").toDouble(), 120.0);
    QCOMPARE(model->property("value").toDouble(), 8.0);
}

void TestRangeModel::maximumBelowMinimumMovesTheMinimum() {
    auto model = create(QStringLiteral("minimumValue: 2; maximumValue: 10"));
    QVERIFY(model);
    // The end written last wins: the other one follows it, the range shrinks to a point and the
    // value can only be that point.
    model->setProperty("maximumValue", -3.0);
    QCOMPARE(model->property("minimumValue").toDouble(), -3.0);
    QCOMPARE(model->property("value").toDouble(), -3.0);
    model->setProperty("minimumValue", 4.0);
    QCOMPARE(model->property("maximumValue").toDouble(), 4.0);
    QCOMPARE(model->property("value").toDouble(), 4.0);
}

void TestRangeModel::signalsOnlyOnRealChanges() {
    auto model = create(QStringLiteral("maximumValue: 10; stepSize: 1; positionAtMaximum: 100"));
    QVERIFY(model);
    QSignalSpy values(model.get(), SIGNAL(valueChanged()));
    QSignalSpy positions(model.get(), SIGNAL(positionChanged()));
    // 3.2 snaps to 3 and moves the position to 30, one signal each.
    QVERIFY(QMetaObject::invokeMethod(model.get(), "setValue", Q_ARG(QVariant, 3.2)));
    QVERIFY(QMetaObject::invokeMethod(model.get(), "setValue", Q_ARG(QVariant, 2.9))); // snaps to 3 again
    QCOMPARE(values.count(), 1);
    QCOMPARE(positions.count(), 1);
    QCOMPARE(model->property("value").toDouble(), 3.0);
}

QTEST_MAIN(TestRangeModel)
#include "tst_rangemodel.moc"
