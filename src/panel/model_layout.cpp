#include "panel/model_layout.h"

#include "camera/model_code.h"

namespace panel {

namespace {

// On the WX-LM260 and WX-LM410 the partial-scan total keeps the full frame's
// blanking shrunk by the divisor: totalBase is the full total less sync and
// back porch, totalExtra is sync and back porch plus two lines. The
// WX-LM730's sensor has constants of its own.
constexpr ModelLayout kLayouts[] = {
    {kModelLM260, " WX-LM260PCL/SCL", nullptr, -1, 1024, {3, 17, 1024, 24, 1068}, 10, 1048, 22},
    {kModelLM410, " WX-LM410PCL/SCL", nullptr, -1, 1220, {3, 17, 1220, 12, 1252}, 10, 1232, 22},
    {kModelLM730, " WX-LM730PCL/SCL", "1/12", 336, 2050, {3, 16, 2050, 10, 2079}, 4, 2071, 20},
};

}  // namespace

VTiming ModelLayout::Partial(int start, int width) const {
    VTiming t;
    t.sync = fullFrame.sync;
    t.backPorch = fullFrame.backPorch + start / porchDivisor;
    t.active = width;
    t.total = width + (totalBase - width) / porchDivisor + totalExtra;
    t.frontPorch = t.total - t.backPorch - t.sync - width;
    return t;
}

const ModelLayout& LayoutOf(int model) {
    for (const ModelLayout& layout : kLayouts) {
        if (layout.model == model) {
            return layout;
        }
    }
    return kLayouts[0];
}

}  // namespace panel
