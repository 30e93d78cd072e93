// Points, sizes, rectangles and 2D affine transforms. Units are points (one point = one pixel here);
// kit space has its origin bottom-left with y up.
#pragma once

namespace cocos2d {

struct CCPoint {
    float x = 0, y = 0;
    CCPoint() = default;
    CCPoint(float px, float py) : x(px), y(py) {}
    // Compares floats exactly, with no tolerance, so two points reached by different arithmetic
    // can differ in the last bit; a NaN coordinate makes a point unequal even to itself.
    bool equals(const CCPoint& o) const { return x == o.x && y == o.y; }
    bool operator==(const CCPoint& o) const { return equals(o); }
    bool operator!=(const CCPoint& o) const { return !equals(o); }
    CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    CCPoint operator*(float s) const { return CCPoint(x * s, y * s); }
};

struct CCSize {
    float width = 0, height = 0;
    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}
    bool equals(const CCSize& o) const { return width == o.width && height == o.height; }
    bool operator==(const CCSize& o) const { return equals(o); }
    bool operator!=(const CCSize& o) const { return !equals(o); }
};

struct CCRect {
    CCPoint origin;
    CCSize size;
    CCRect() = default;
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    bool equals(const CCRect& o) const { return origin.equals(o.origin) && size.equals(o.size); }
    // All four edges count as inside: a rectangle at (0, 0) of size 10 x 10 contains (10, 10), and
    // two rectangles sharing an edge both contain the points on it. A zero size still contains its
    // origin; a negative width or height contains nothing.
    bool containsPoint(const CCPoint& p) const {
        return p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y &&
               p.y <= origin.y + size.height;
    }
};

inline CCPoint ccp(float x, float y) {
    return CCPoint(x, y);
}
inline CCPoint CCPointMake(float x, float y) {
    return CCPoint(x, y);
}
inline CCSize CCSizeMake(float w, float h) {
    return CCSize(w, h);
}
inline CCRect CCRectMake(float x, float y, float w, float h) {
    return CCRect(x, y, w, h);
}

// Being static in a header, each source file that includes it gets its own copy, so compare with
// these by value and not by address.
static const CCPoint CCPointZero(0, 0);
static const CCSize CCSizeZero(0, 0);
static const CCRect CCRectZero(0, 0, 0, 0);

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct CCAffineTransform {
    // Unlike the structs above, these fields have no defaults: a plain local variable holds
    // indeterminate values until it is filled. The brace initialisers below rely on this field
    // order.
    float a, b, c, d;
    float tx, ty;
};

inline CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return CCAffineTransform{a, b, c, d, tx, ty};
}
inline CCAffineTransform CCAffineTransformMakeIdentity() {
    return CCAffineTransform{1, 0, 0, 1, 0, 0};
}
inline CCPoint CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t) {
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}
// Returns t1 applied first, then t2 (the matrix product t2 * t1).
inline CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    // The offset of t1 also passes through t2's linear part: a move by (5, 0) followed by a
    // doubling gives tx = 5 * 2 = 10, while the opposite order gives 5.
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
// Inverse; a singular transform (zero scale) yields the identity rather than infinities.
inline CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) {
        return CCAffineTransformMakeIdentity();
    }
    const float inv = 1.0f / det;
    // The offset is the old one negated and run through the inverted linear part. For a = d = 2,
    // tx = 10: det = 4, inv = 0.25, giving a = d = 0.5 and tx = 0.25 * (0 - 20) = -5, so x = 3
    // maps to 16 and back to 3.
    return CCAffineTransform{inv * t.d,
                             -inv * t.b,
                             -inv * t.c,
                             inv * t.a,
                             inv * (t.c * t.ty - t.d * t.tx),
                             inv * (t.b * t.tx - t.a * t.ty)};
}

} // namespace cocos2d
