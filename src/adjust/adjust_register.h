#pragma once

#include <string>

// The adjustment window's register messages, one data byte each: the
// area follows from the register (reg::AdjustmentArea: the detect area and
// the adjust mode are Common, the rest DSP), the memory from the port's
// selector (CAdjustPort::kWorking, kStored).
class CAdjustRegister {
public:
    enum class Status {
        kOk,
        kBadAddress,  // the register is not two hexadecimal digits
        kBadData,     // the data is not two hexadecimal digits
        kBadMemory,   // a read from a memory other than 0 or 1
    };

    // Any non-zero memory writes the stored registers.
    static Status Write(int memory, int address, int data, std::string& text);
    static Status Read(int memory, int address, std::string& text);
};
