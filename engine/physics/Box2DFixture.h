#pragma once

#include <QPointF>
#include <QQuickItem>
#include <box2d/b2_fixture.h>

class b2Shape;
class Box2DBody;

// Base of the fixture items Box, Circle and Polygon: the material and collision filter of one Box2D
// fixture, and the contact signals the world emits for it. The item's geometry (pixels, relative to
// its body) gives the shape; each concrete fixture builds it in createShape(). A fixture item is a
// child of its body item; its Box2D fixture is owned by the Box2D body and its user data points back
// here. When the shape of a live fixture changes, the Box2D fixture is replaced by a new one (contacts
// end and begin again; the body's mass is recomputed).
class Box2DFixture : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(float density READ density WRITE setDensity NOTIFY densityChanged)
    Q_PROPERTY(float friction READ friction WRITE setFriction NOTIFY frictionChanged)
    Q_PROPERTY(float restitution READ restitution WRITE setRestitution NOTIFY restitutionChanged)
    Q_PROPERTY(bool sensor READ isSensor WRITE setSensor NOTIFY sensorChanged)
    Q_PROPERTY(CategoryFlags categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(CategoryFlags collidesWith READ collidesWith WRITE setCollidesWith NOTIFY collidesWithChanged)
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)
public:
    enum CategoryFlag {
        Category1 = 0x0001,
        Category2 = 0x0002,
        Category3 = 0x0004,
        Category4 = 0x0008,
        Category5 = 0x0010,
        Category6 = 0x0020,
        Category7 = 0x0040,
        Category8 = 0x0080,
        Category9 = 0x0100,
        Category10 = 0x0200,
        Category11 = 0x0400,
        Category12 = 0x0800,
        Category13 = 0x1000,
        Category14 = 0x2000,
        Category15 = 0x4000,
        Category16 = 0x8000,
        All = 0xFFFF,
        None = 0x0000
    };
    Q_DECLARE_FLAGS(CategoryFlags, CategoryFlag)
    Q_FLAG(CategoryFlags)

    explicit Box2DFixture(QQuickItem* parent = nullptr);
    ~Box2DFixture() override;

    float density() const { return m_def.density; } // kilograms per square metre
    void setDensity(float density);
    float friction() const { return m_def.friction; }
    void setFriction(float friction);
    float restitution() const { return m_def.restitution; }
    void setRestitution(float restitution);
    bool isSensor() const { return m_def.isSensor; }
    void setSensor(bool sensor);
    CategoryFlags categories() const { return CategoryFlags(int(m_def.filter.categoryBits)); }
    void setCategories(CategoryFlags categories);
    CategoryFlags collidesWith() const { return CategoryFlags(int(m_def.filter.maskBits)); }
    void setCollidesWith(CategoryFlags mask);
    int groupIndex() const { return m_def.filter.groupIndex; }
    void setGroupIndex(int groupIndex);

    // --- used by the body and the world ---
    // Creates the Box2D fixture on the body's Box2D body; nothing when createShape() gives no shape.
    void createFixtureInBody(Box2DBody* body);
    // Box2D destroyed the fixture (with its body): forget it.
    void releaseFixture() { m_fixture = nullptr; }
    // The fixture was appended to the body's list.
    void attachToBody(Box2DBody* body) { m_body = body; }
    // The body item goes away: forget it and the fixture.
    void detachFromBody();
    b2Fixture* box2DFixture() const { return m_fixture; }
    // Whether anything listens to the per-step signals; the world skips the work for those that
    // nobody hears (pre-solve, post-solve and contactChanged arrive for every touching pair in every
    // step). A signal that was never connected costs one flag test; after a connection the exact
    // answer is asked of the object, so later disconnections count too.
    bool hearsPreSolve() const;
    bool hearsPostSolve() const;
    bool hearsContactChanged() const;
    // False while no fixture of the process ever had a listener for the signal: the world and its
    // contact listener then skip the signal's work without looking at any fixture.
    enum PerStepSignal { PreSolveSignal = 1, PostSolveSignal = 2, ContactChangedSignal = 4 };
    static bool anyFixtureMayHear(PerStepSignal which) { return s_everConnectedAnywhere & which; }
    Box2DBody* body() const { return m_body; }

signals:
    void densityChanged();
    void frictionChanged();
    void restitutionChanged();
    void sensorChanged();
    void categoriesChanged();
    void collidesWithChanged();
    void groupIndexChanged();

    void beginContact(Box2DFixture* other, const QPointF& contactNormal);
    void endContact(Box2DFixture* other);
    void contactChanged(Box2DFixture* other);
    void preSolve(Box2DFixture* other);
    void postSolve(Box2DFixture* other);

protected:
    // The shape in the body's frame (metres), owned by the fixture item and valid until the next
    // call, or null when the geometry gives no valid shape (the reason is logged).
    virtual const b2Shape* createShape() = 0;
    // Called when the item's geometry changed while the Box2D fixture exists. The default rebuilds.
    virtual void onGeometryChanged() { rebuildFixture(); }
    // Replaces the live Box2D fixture by one with the current shape. False when the old one is kept
    // (no valid shape, or the world steps).
    bool rebuildFixture();
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Notes connections to the per-step signals (C++, QML handlers, Connections, script connect()).
    void connectNotify(const QMetaMethod& signal) override;

private:
    bool hears(PerStepSignal which, const QMetaMethod& signal) const;

    // False (with a log line naming the property) while the world steps.
    bool canChangeFixture(const char* property) const;
    void applyFilter();

    b2FixtureDef m_def;
    b2Fixture* m_fixture = nullptr;     // owned by the Box2D body
    Box2DBody* m_body = nullptr;        // the body item that holds the fixture in its list
    int m_everConnected = 0;            // PerStepSignal bits of the signals connected at least once
    static int s_everConnectedAnywhere; // the same for all fixtures (main thread only)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Box2DFixture::CategoryFlags)
