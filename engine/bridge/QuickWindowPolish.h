#pragma once

class QQuickWindow;

// Qt Quick's polish pass of a window: every item that asked for it (QQuickItem::polish()) lays itself
// out now, as the window does before it renders a frame. Positioners (Row, Column, Grid, Flow), Qt
// Quick Layouts and the item views place their children there. The cocos renderer's window is hidden
// and never renders, so the bridge runs the pass once a frame; it costs next to nothing when no item
// asked. Qt's public API polishes only windows driven by a render control, so this one file of the
// bridge calls Qt Quick's private window API. GUI thread.
namespace QuickWindowPolish {

// Null does nothing.
void polishItems(QQuickWindow* window);

} // namespace QuickWindowPolish
