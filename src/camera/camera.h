#pragma once

#include <functional>

#include "camera/cam_info.h"
#include "comm/protocol.h"

// The settings image joined to the protocol endpoint: a setting is sent or
// read by its index alone. One error register serves both branches.
class CCamera : public CCamInfo, public CProtocol {
public:
    static constexpr uint8_t kMemoryEeprom = 0x01;
    static constexpr uint8_t kFixedByte = 0xFF;

    // How far a whole-image transfer has come: done exchanges of count. It
    // is told (0, count) before the first exchange, (k, count) after the
    // k-th, so (count, count) once a transfer has gone through; a transfer
    // that fails stops telling.
    using ProgressCallback = std::function<void(int done, int count)>;

    // 1 if the stored value changed, 0 if not, or a negative code.
    int WriteSetting(int index, int value);
    int ReadSetting(int index);
    // 0, or the negative code of the first failure.
    int WriteAll();
    // 1, or the negative code of the first failure.
    int ReadAll();

    // The exchanges of WriteAll and ReadAll: one per setting with the write
    // (read) flag.
    static int WriteAllCount();
    static int ReadAllCount();

    // Replaces the callback of WriteAll and ReadAll; an empty one stops it.
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

private:
    void Progress(int done, int count) const;

    ProgressCallback m_progress;
};
