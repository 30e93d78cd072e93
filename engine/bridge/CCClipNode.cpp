/*
 * Limits the drawing of a node's children to a rectangle or quad by means of the stencil buffer.
 * The setters keep one polygon node up to date as the clipping shape, and visit() draws that shape
 * into a stencil bit before it draws the children under a test on that bit. Nested clip nodes take
 * one bit each, counted by a nesting level shared by all instances, so a child shows only where
 * every enclosing shape overlaps. Quads collected for batching must be flushed on both sides of a
 * stencil change, since they are drawn with whatever state is set at the flush.
 */
#include "CCClipNode.h"

#include "FilledPolygonNode.h"

#include <QtDebug>

using namespace cocos2d;

namespace {
// -1 until the first clip node is constructed, which needs a current GL context; the result then
// serves all later nodes.
int s_stencilBits = -1;
// Bit index of the innermost clip node being visited, -1 outside any.
int s_layer = -1;
bool s_warnNesting = true;
} // namespace

CCClipNode* CCClipNode::node() {
    auto* clip = new CCClipNode();
    clip->autorelease();
    return clip;
}

CCClipNode::CCClipNode() {
    init();
    if (s_stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        s_stencilBits = bits;
    }
}

CCClipNode::~CCClipNode() {
    CC_SAFE_RELEASE_NULL(m_stencil);
}

int CCClipNode::stencilBits() {
    return s_stencilBits;
}

void CCClipNode::setClippingRegion(float x, float y, float width, float height) {
    m_region = CCRect(x, y, width, height);
    // The region's y grows downwards while node space grows upwards, so y is negated: region (10,
    // 20, 100, 50) spans y -20 to -70.
    const std::vector<CCPoint> points = {ccp(x, -y), ccp(x + width, -y), ccp(x + width, -y - height),
                                         ccp(x, -y - height)};
    if (!m_stencil) {
        m_stencil = FilledPolygonNode::create(points, nullptr, ccc4F(1, 1, 1, 1), true, false);
        m_stencil->retain();
    } else {
        m_stencil->setPoints(points);
    }
}

void CCClipNode::setClippingQuad(const std::vector<CCPoint>& corners) {
    if (!m_stencil) {
        m_stencil = FilledPolygonNode::create(corners, nullptr, ccc4F(1, 1, 1, 1), true, false);
        m_stencil->retain();
    } else {
        m_stencil->setPoints(corners);
    }
    // The corners are taken as given, so a rotation left by setRotation() must not turn them
    // again.
    m_stencil->setRotation(0);
}

void CCClipNode::setRotation(float degrees) {
    if (!m_stencil)
        setClippingRegion(m_region.origin.x, m_region.origin.y, m_region.size.width, m_region.size.height);
    m_stencil->setRotation(degrees);
    setClippingRegion(m_region.origin.x, m_region.origin.y, m_region.size.width, m_region.size.height);
}

void CCClipNode::setScale(float scale) {
    CCNode::setScale(scale);
    setClippingRegion(m_region.origin.x, m_region.origin.y, m_region.size.width, m_region.size.height);
}

void CCClipNode::clearLayerBit() {
    // Window space: the projection maps 0..W x 0..H, so an identity model-view with a generous
    // rectangle covers every pixel of the target.
    static const GLfloat quad[] = {-32768, -32768, 32768, -32768, -32768, 32768, 32768, 32768};
    CCQuadBatch::countDrawCalls(1);
    glPushMatrix();
    glLoadIdentity();
    // Only positions are supplied, so the texture coordinate and colour arrays must be off or the
    // draw would read through pointers left by earlier drawing.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

void CCClipNode::visit() {
    if (!m_clipsToBounds || s_stencilBits < 1) {
        CCNode::visit();
        return;
    }
    // With clipping on but no shape set, the children are not drawn at all.
    if (!m_stencil || !m_stencil->getIsVisible() || !getIsVisible())
        return;
    const int layer = s_layer + 1;
    // With 8 bits, layers 0 to 7 fit; a ninth level adds no clipping of its own, but the enclosing
    // levels' stencil test stays in force.
    if (layer >= s_stencilBits) {
        if (s_warnNesting) {
            s_warnNesting = false;
            qWarning(
                "Nesting more than %d stencils is not supported. Everything will be drawn without stencil "
                "for this node and its childs.",
                s_stencilBits);
        }
        CCNode::visit();
        return;
    }
    const GLuint mask = 1u << layer;
    // For layer 2, mask is 4 and maskLessEqual is 4 | 3 = 7, so the children need bits 0, 1 and 2
    // all set.
    const GLuint maskLessEqual = mask | (mask - 1);
    s_layer = layer;
    // What was collected before is drawn under the stencil state that was set for it.
    CCQuadBatch::shared().flush();

    // Saved so that a nested node can hand its parent's test back before the parent's remaining
    // children are drawn.
    const GLboolean stencilWasOn = glIsEnabled(GL_STENCIL_TEST);
    GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, zFail = 0, zPass = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &zFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &zPass);
    glEnable(GL_STENCIL_TEST);
    // Restricts writes to this layer's bit, which keeps the outer layers' bits intact through the
    // clear and the shape.
    glStencilMask(mask);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glDepthMask(GL_FALSE);

    // This layer's bit off everywhere.
    glStencilFunc(GL_NEVER, GLint(mask), mask);
    // GL_NEVER fails every fragment, so no colour is written and only the fail operation acts. The
    // clear is needed because siblings at the same depth reuse the bit.
    glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    glColor4f(1, 1, 1, 1);
    clearLayerBit();

    // This layer's bit on inside the clipping shape.
    glStencilFunc(GL_NEVER, GLint(mask), mask);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    visitInOwnSpace(m_stencil);

    // The children where this bit and every outer layer's bit are set.
    glDepthMask(depthWrites);
    glStencilFunc(GL_EQUAL, GLint(maskLessEqual), maskLessEqual);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();
    // The children's pending quads must be drawn before the clipping test is replaced below.
    CCQuadBatch::shared().flush();

    glStencilFunc(GLenum(func), ref, GLuint(valueMask));
    glStencilOp(GLenum(fail), GLenum(zFail), GLenum(zPass));
    glStencilMask(GLuint(writeMask));
    if (!stencilWasOn)
        glDisable(GL_STENCIL_TEST);
    s_layer = layer - 1;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
