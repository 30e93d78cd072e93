// GL capabilities. Queries need a current GL context; without one the documented defaults are returned.
#pragma once

namespace cocos2d {

class CCConfiguration {
public:
    static CCConfiguration* sharedConfiguration();
    enum { kDefaultMaxTextureSize = 2048 }; // pixels, reported while no GL context is current

    int getMaxTextureSize() const; // pixels; asked anew on every call
    bool supportsNPOT() const;
    bool supportsFramebufferObject() const;
    bool supportsPackedDepthStencil() const;
    bool hasExtension(const char* name) const;

private:
    CCConfiguration() = default;
};

} // namespace cocos2d
