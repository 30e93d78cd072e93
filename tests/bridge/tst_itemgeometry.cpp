// The node position of an item is its top-left corner in the parent item, as Qt Quick maps it.
#include "ItemGeometry.h"

#include <QQuickItem>
#include <QtTest>

// Checks ItemGeometry::cornerInParent against QQuickItem::mapToItem for items that are turned and
// scaled about various origins. The rows give rotation, scale and origin; the test sets them on an
// item and compares the two corners.
class TestItemGeometry : public QObject {
    Q_OBJECT
private slots:
    void cornerMatchesQtQuick_data();
    void cornerMatchesQtQuick();
};

void TestItemGeometry::cornerMatchesQtQuick_data() {
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("origin"); // QQuickItem::TransformOrigin
    QTest::newRow("plain") << 0.0 << 1.0 << int(QQuickItem::Center);
    QTest::newRow("turned about the centre") << 30.0 << 1.0 << int(QQuickItem::Center);
    QTest::newRow("scaled about the centre") << 0.0 << 2.5 << int(QQuickItem::Center);
    QTest::newRow("turned and scaled, top left") << -75.0 << 0.5 << int(QQuickItem::TopLeft);
    QTest::newRow("turned and scaled, bottom right") << 135.0 << 1.5 << int(QQuickItem::BottomRight);
    QTest::newRow("half turn, right") << 180.0 << 1.0 << int(QQuickItem::Right);
}

// Scaled by 2.5 about its centre (70, 40), for instance, the 60 x 30 item has its corner at (70 -
// 75, 40 - 37.5) = (-5, 2.5).
void TestItemGeometry::cornerMatchesQtQuick() {
    QFETCH(double, rotation);
    QFETCH(double, scale);
    QFETCH(int, origin);
    QQuickItem parent;
    // Declared after its parent, the item is destroyed first, so the parent never deletes an
    // object on the stack.
    QQuickItem item(&parent);
    item.setPosition(QPointF(40, 25));
    item.setSize(QSizeF(60, 30));
    item.setRotation(rotation);
    item.setScale(scale);
    item.setTransformOrigin(QQuickItem::TransformOrigin(origin));
    const QPointF expected = item.mapToItem(&parent, QPointF());
    const QPointF corner = ItemGeometry::cornerInParent(&item);
    // Rounding in the sines and cosines rules out an exact comparison.
    QVERIFY2(qAbs(corner.x() - expected.x()) < 1e-9 && qAbs(corner.y() - expected.y()) < 1e-9,
             qPrintable(QStringLiteral("(%1, %2) != (%3, %4)")
                            .arg(corner.x())
                            .arg(corner.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

QTEST_MAIN(TestItemGeometry)
#include "tst_itemgeometry.moc"
