// Placeholder for the platform event that accompanies touches (carries nothing here).
#pragma once

#include "CCObject.h"

namespace cocos2d {

class CCEvent : public CCObject {};

} // namespace cocos2d
