#pragma once

#include <string>
#include <string_view>

// The 14-character command messages of the adjustment registers, one data
// byte each: memory byte, fixed byte FF, command code, register and data.
// The detect area and the adjust mode live in the Common area (write code
// 01), everything else in the DSP area (02); the read codes have bit 7 set.
class CRegisterCommand {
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

    // "%02X" of the register, as it shows in the messages about it.
    static std::string AddressText(int address);
    static bool IsCommonRegister(int address) { return address >= 0x63 && address <= 0x6B; }

    // The byte in the first two characters of a reply; what is no
    // hexadecimal digit ends the number, so an empty reply reads 0.
    static int ReplyByte(std::string_view reply);
};
