/*
 * Looks up the framebuffer functions through the view and keeps them in one static table. The
 * table is refilled when the view's context generation changes, and callers get it only if the
 * extension is supported and every function was found.
 */
#include "CCGLExtensions.h"

#include "CCConfiguration.h"
#include "CCEGLView.h"

#include <SDL.h>

namespace cocos2d {

const CCGLExtensions* CCGLExtensions::current() {
    static CCGLExtensions ext;
    static unsigned loadedFor = 0;
    static bool available = false;
    const CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.isOpenGLReady()) {
        return nullptr;
    }
    // A failed lookup is remembered too, so it is not tried again until the generation changes.
    if (loadedFor != view.contextGeneration()) {
        loadedFor = view.contextGeneration();
        auto load = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(CCEGLView::procAddress(name));
            return fn != nullptr;
        };
        available = CCConfiguration::sharedConfiguration()->supportsFramebufferObject();
        // load stands left of && so that it runs even after an earlier failure; otherwise
        // short-circuiting would leave pointers of the previous context in the table.
        available = load(ext.genFramebuffers, "glGenFramebuffersOES") && available;
        available = load(ext.deleteFramebuffers, "glDeleteFramebuffersOES") && available;
        available = load(ext.bindFramebuffer, "glBindFramebufferOES") && available;
        available = load(ext.framebufferTexture2D, "glFramebufferTexture2DOES") && available;
        available = load(ext.framebufferRenderbuffer, "glFramebufferRenderbufferOES") && available;
        available = load(ext.checkFramebufferStatus, "glCheckFramebufferStatusOES") && available;
        available = load(ext.genRenderbuffers, "glGenRenderbuffersOES") && available;
        available = load(ext.deleteRenderbuffers, "glDeleteRenderbuffersOES") && available;
        available = load(ext.bindRenderbuffer, "glBindRenderbufferOES") && available;
        available = load(ext.renderbufferStorage, "glRenderbufferStorageOES") && available;
    }
    return available ? &ext : nullptr;
}

} // namespace cocos2d
