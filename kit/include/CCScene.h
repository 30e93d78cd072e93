// The root of a drawn tree, run by the director. Window-sized, anchored at its centre, placed by its
// bottom-left corner.
#pragma once

#include "CCNode.h"

namespace cocos2d {

class CCScene : public CCNode {
public:
    static CCScene* node(); // autoreleased
    bool init() override;
};

} // namespace cocos2d
