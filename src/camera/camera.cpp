/*
 * A fresh transfer is built per call, so callbacks set since the last call take effect.
 */
#include "camera/camera.h"

CSettingTransfer CCamera::Transfer() {
    CSettingTransfer transfer(m_link, m_image);
    transfer.SetProgressCallback(m_progress);
    transfer.SetStopCheck(m_stopCheck);
    return transfer;
}

CResult<> CCamera::WriteAll() {
    // The image is copied first because the overload rewrites the image as each value lands.
    std::array<int32_t, kSettingCount> values{};
    for (int i = 0; i < kSettingCount; ++i) {
        values[static_cast<size_t>(i)] = m_image.GetValue(i);
    }
    return WriteAll(values);
}
