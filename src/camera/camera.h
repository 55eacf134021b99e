#pragma once

#include "camera/cam_info.h"
#include "comm/protocol.h"

// The settings image joined to the protocol endpoint: a setting is sent or
// read by its index alone. One error register serves both branches.
class CCamera : public CCamInfo, public CProtocol {
public:
    static constexpr uint8_t kMemoryEeprom = 0x01;
    static constexpr uint8_t kFixedByte = 0xFF;

    // 1 if the stored value changed, 0 if not, or a negative code.
    int WriteSetting(int index, int value);
    int ReadSetting(int index);
    // 0, or the negative code of the first failure.
    int WriteAll();
    // 1, or the negative code of the first failure.
    int ReadAll();
};
