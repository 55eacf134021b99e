#pragma once

#include <string>

#include "platform/result.h"

// The adjustment window's register messages, one data byte each: the
// area follows from the register (reg::AdjustmentArea: the detect area and
// the adjust mode are Common, the rest DSP), the memory from the port's
// selector (CAdjustPort::kWorking, kStored).
class CAdjustRegister {
public:
    enum class Fault {
        kBadAddress,  // the register is not two hexadecimal digits
        kBadData,     // the data is not two hexadecimal digits
        kBadMemory,   // a read from a memory other than 0 or 1
    };

    // The message, or why there is none. Any non-zero memory writes the
    // stored registers.
    static CResultOf<std::string, Fault> Write(int memory, int address, int data);
    static CResultOf<std::string, Fault> Read(int memory, int address);
};
