#include "adjust/factory_reset.h"

#include "camera/camera_model.h"
#include "camera/setting_table.h"

namespace {

// The picture settings end with the knee; after them come the sensor's
// own adjustment and the camera's information.
constexpr int kLastOrdinarySetting = kSetKneeSlope;

// The special variant's picture: flash on VD, a lower black level, gamma,
// sharpness and colour masking on with their own levels and hues.
constexpr CFactoryReset::Write kSpecialValues[] = {
    {kSetFlashVd, 2},        {kSetBlackLevel, 115}, {kSetGammaOnOff, 1},   {kSetGammaLevel, 128},
    {kSetSharpnessOnOff, 1}, {kSetSharpness, 13},   {kSetMaskingOnOff, 1}, {kSetRedHue, 138},
    {kSetCyanHue, 170},      {kSetGreenHue, 170},   {kSetMagentaHue, 158}, {kSetBlueHue, 95},
    {kSetYellowHue, 118},
};

}  // namespace

std::vector<CFactoryReset::Write> CFactoryReset::Writes(const std::string& modelName,
                                                        const CameraModel& model) {
    const bool special = modelName == kSpecialModel;
    std::vector<Write> writes;
    for (int setting = 0; setting <= kLastOrdinarySetting; ++setting) {
        // The sensitivities are the camera's own adjustment.
        if (setting == kSetAdjustGainLeft || setting == kSetAdjustGainRight) {
            continue;
        }
        int value = model.DefaultOf(setting);
        if (special) {
            for (const Write& row : kSpecialValues) {
                if (row.setting == setting) {
                    value = row.value;
                }
            }
        }
        writes.push_back({setting, value});
    }
    return writes;
}
