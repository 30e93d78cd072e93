/*
 * Reports GL limits and extensions by asking the GL anew on each call. Before the view is ready,
 * the texture size is a default and extensions count as absent.
 */
#include "CCConfiguration.h"

#include "CCEGLView.h"
#include "ccTypes.h"

#include <SDL.h>

#include <cstring>

namespace cocos2d {

CCConfiguration* CCConfiguration::sharedConfiguration() {
    static CCConfiguration configuration;
    return &configuration;
}

int CCConfiguration::getMaxTextureSize() const {
    if (!CCEGLView::sharedOpenGLView().isOpenGLReady()) {
        return kDefaultMaxTextureSize;
    }
    // Stays 0 if the query writes nothing, which selects the default below.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : kDefaultMaxTextureSize;
}

bool CCConfiguration::hasExtension(const char* name) const {
    if (!CCEGLView::sharedOpenGLView().isOpenGLReady() || !name) {
        return false;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) {
        return false;
    }
    const size_t len = std::strlen(name);
    // Accepts only a whole word in the space-separated list. A longer name that merely starts with
    // the wanted one fails endOk, and the search goes on one character further.
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + 1, name)) {
        const bool startOk = p == extensions || p[-1] == ' ';
        const bool endOk = p[len] == ' ' || p[len] == '\0';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

bool CCConfiguration::supportsNPOT() const {
    return hasExtension("GL_OES_texture_npot");
}

bool CCConfiguration::supportsFramebufferObject() const {
    return hasExtension("GL_OES_framebuffer_object");
}

bool CCConfiguration::supportsPackedDepthStencil() const {
    return hasExtension("GL_OES_packed_depth_stencil");
}

} // namespace cocos2d
