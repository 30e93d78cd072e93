/*
 * Defines the storage of the two static damage boxes.
 */
#include "CCFrameDamage.h"

namespace cocos2d {

CCFrameDamage::Box CCFrameDamage::s_pending;
CCFrameDamage::Box CCFrameDamage::s_drawn;

} // namespace cocos2d
