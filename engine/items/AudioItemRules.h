#pragma once

#include <cmath>

// Rules SoundEffect and Audio share.
namespace AudioItemRules {

// Volumes count as changed only beyond a relative difference of 1e-12.
inline bool volumesDiffer(double a, double b) {
    const double scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) > 1e-12 * (scale > 0 ? scale : 1.0);
}

// Stores a new status in item's member, emitting statusChanged() and, when readiness (status Ready)
// flips, loadedChanged().
template <class Item>
void setStatus(Item* item, typename Item::Status& member, typename Item::Status status) {
    if (status == member)
        return;
    const bool wasReady = member == Item::Ready;
    member = status;
    emit item->statusChanged();
    if (wasReady != (member == Item::Ready))
        emit item->loadedChanged();
}

} // namespace AudioItemRules
