#include "adjust/adjust_model.h"

#include "camera/model_code.h"

namespace {

// clang-format off
constexpr AdjustModel kModels[] = {
    // model      xOff yOff xSpan ySpan wMax  hMax  startX startY frames fps margin pause right
    {kModelLM260, 368, 15,  1360, 1024, 680,  512,  1018,  497,   32,    30, 100,   0,    false},
    {kModelLM410, 0,   0,   1620, 1220, 810,  610,  1010,  582,   32,    30, 100,   0,    false},
    {kModelLM730, 0,   0,   2448, 2050, 1224, 1025, 890,   955,   12,    12, 200,   100,  true},
};
// clang-format on

}  // namespace

const AdjustModel& AdjustModel::For(int model) {
    for (const AdjustModel& row : kModels) {
        if (row.model == model) {
            return row;
        }
    }
    return kModels[0];
}
