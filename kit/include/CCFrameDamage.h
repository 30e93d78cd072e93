// What changed on screen since the last drawn frame, so that the director can redraw only that.
//
// Boxes are axis-aligned, in the space of the GL model-view matrix current when the outermost visit
// began (window points for the director's frame). A box is empty, a rectangle, or unbounded: the
// latter stands for "somewhere, unknown where" (a node that draws with GL itself, a texture whose
// content changed, a window event) and makes the next frame a full one.
//
// Changes add the on-screen box of what they alter as it was last drawn (CCNode keeps it); the visit
// that follows adds the boxes of what was drawn anew (CCNode::visit). Single-threaded like the kit; the
// state lives in static storage, so that recording allocates nothing.
#pragma once

#include "ccTypes.h"

#include <algorithm>

namespace cocos2d {

class CCFrameDamage {
public:
    struct Box {
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0; // empty while x0 > x1
        bool unbounded = false;

        bool isEmpty() const { return !unbounded && x0 > x1; }
        static Box everything() {
            Box b;
            b.unbounded = true;
            return b;
        }
        void addPoint(float x, float y) {
            if (x0 > x1) {
                x0 = x1 = x;
                y0 = y1 = y;
                return;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        void unite(const Box& o) {
            if (o.unbounded) {
                unbounded = true;
            } else if (!o.isEmpty()) {
                addPoint(o.x0, o.y0);
                addPoint(o.x1, o.y1);
            }
        }
        // True when o lies inside (an empty o lies inside anything; nothing lies in an empty box).
        bool contains(const Box& o) const {
            if (unbounded || o.isEmpty()) {
                return true;
            }
            return !o.unbounded && !isEmpty() && o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
        }
    };

    // A change to what a box showed: the next frame is drawn and redraws at least that box.
    static void add(const Box& box) {
        ccFrameDirtyFlag() = true;
        if (box.unbounded) {
            ccFrameDamageUnboundedFlag() = true;
        } else {
            s_pending.unite(box);
        }
    }
    // The pending box of the frame to draw, unbounded when ccMarkFrameDirty was called.
    static Box pending() {
        Box b = s_pending;
        if (ccFrameDamageUnboundedFlag()) {
            b.unbounded = true;
        }
        return b;
    }
    // Forgets the pending damage (the director does so before it draws).
    static void clearPending() {
        s_pending = Box();
        ccFrameDamageUnboundedFlag() = false;
    }

    // All that is pending (the box and both flags), for work done while a frame is drawn whose
    // changes that frame draws: restoring it afterwards keeps them from asking for another frame.
    struct Saved {
        Box pending;
        bool dirty = false;
        bool unbounded = false;
    };
    static Saved save() { return Saved{s_pending, ccFrameDirtyFlag(), ccFrameDamageUnboundedFlag()}; }
    static void restore(const Saved& saved) {
        s_pending = saved.pending;
        ccFrameDirtyFlag() = saved.dirty;
        ccFrameDamageUnboundedFlag() = saved.unbounded;
    }

    // Boxes of nodes drawn anew (moved, changed or shown) by the visits since the last reset.
    static void addDrawn(const Box& box) { s_drawn.unite(box); }
    static const Box& drawn() { return s_drawn; }
    static void resetDrawn() { s_drawn = Box(); }

private:
    static Box s_pending;
    static Box s_drawn;
};

} // namespace cocos2d
