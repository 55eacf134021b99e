/*
 * Derives partial-scan vertical timing. The divisions truncate, and the front porch takes whatever
 * of the total is left after sync, back porch and active.
 */
#include "camera/panel_layout.h"

VTiming PanelLayout::Partial(int start, int width) const {
    VTiming t;
    t.sync = fullFrame.sync;
    t.backPorch = fullFrame.backPorch + start / porchDivisor;
    t.active = width;
    t.total = width + (totalBase - width) / porchDivisor + totalExtra;
    t.frontPorch = t.total - t.backPorch - t.sync - width;
    return t;
}
