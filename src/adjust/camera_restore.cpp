/*
 * Lists the restore writes in order: four fixed register writes, then both bytes of each
 * detect-area row only when a saved area was given, and the area indicator off last.
 */
#include "adjust/camera_restore.h"

#include "camera/register_map.h"

namespace {

constexpr int kCamerasOwnDetection = 2;

}  // namespace

std::vector<RegisterWrite> CCameraRestore::Writes(
    const std::optional<CDetectArea::Values>& savedArea) {
    std::vector<RegisterWrite> writes = {
        {reg::kMeasureStart, 0},
        {reg::kChannelSelect, 0},
        {reg::kAdjustMode, 0},
        {reg::kDetectMode, kCamerasOwnDetection},
    };
    if (savedArea) {
        for (int row = 0; row < reg::kDetectAreaRows; ++row) {
            for (const RegisterWrite& w : CDetectArea::Writes(row, (*savedArea)[row])) {
                writes.push_back(w);
            }
        }
    }
    writes.push_back({reg::kAreaIndicator, 0});
    return writes;
}
