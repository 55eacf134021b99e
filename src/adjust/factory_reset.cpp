#include "adjust/factory_reset.h"

#include "camera/camera_model.h"
#include "camera/setting_table.h"

namespace {

constexpr int kLastOrdinarySetting = 47;

// The special variant's picture: flash on VD, a lower black level, gamma,
// sharpness and colour masking on with their own levels and hues.
constexpr CFactoryReset::Write kSpecialValues[] = {
    {3, 2},     // FLASH/VD
    {14, 115},  // BLACK LEVEL
    {20, 1},    // GAMMA ON/OFF
    {21, 128},  // GAMMA LEVEL
    {23, 1},    // SHARPNESS ON/OFF
    {24, 13},   // SHARPNESS
    {28, 1},    // MASKING ON/OFF
    {30, 138},  // RED HUE
    {32, 170},  // CY HUE
    {34, 170},  // GREEN HUE
    {36, 158},  // MA HUE
    {38, 95},   // BLUE HUE
    {40, 118},  // YE HUE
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
