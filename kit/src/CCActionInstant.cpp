/*
 * Steps an instant action by passing update the final progress, 1, whatever time has passed.
 */
#include "CCActionInstant.h"

namespace cocos2d {

void CCActionInstant::step(ccTime) {
    update(1);
}

} // namespace cocos2d
