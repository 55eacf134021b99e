#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The register command menu's messages, built from what the operator chose
// and typed, without any window: memory (FPGA or EEPROM), register area and
// the two-character address and data texts of a grid row become one
// 14-character command message, or are refused with the reason.
class RegisterCommand {
public:
    // A register area as the menu offers it: its radio, its write code (the
    // read code has bit 7 set), how many hex digits its registers hold, and
    // how many addresses from 00 up its grid offers.
    struct Area {
        int radioId;
        uint8_t writeCode;
        int dataDigits;
        int addressesOffered;
    };
    // The memory byte each mode radio puts first.
    struct Memory {
        int radioId;
        uint8_t memoryByte;
    };

    enum class Check { kOk, kBadAddress, kBadData };
    struct Built {
        Check check = Check::kOk;
        std::string message;  // empty unless check is kOk
    };
    // A grid row's texts after a refresh.
    struct RowText {
        std::string address;
        std::string data;
    };

    static constexpr int kAddressDigits = 2;

    static std::span<const Area> Areas();
    static std::span<const Memory> Memories();
    // Null for an id that is no area or mode radio.
    static const Area* FindArea(int radioId);
    static const Memory* FindMemory(int radioId);

    // The base address of an address-range radio: 20 hex times its place.
    static int RangeBase(int rangeIndex) { return 0x20 * rangeIndex; }

    static Built Write(const Memory& memory, const Area& area, std::string_view address,
                       std::string_view data);
    static Built Read(const Memory& memory, const Area& area, std::string_view address);

    // The address of row `row` from `base` with the area's empty data, or
    // both empty where the area offers no such address.
    static RowText GridRow(const Area& area, int base, int row);
    // What a read shows: the leading characters of the reply that the
    // area's registers hold.
    static std::string Shown(const Area& area, std::string_view reply);

    // True when text is exactly `digits` hexadecimal digits, either case.
    static bool IsHex(std::string_view text, int digits);

private:
    static std::string Head(const Memory& memory, uint8_t code, std::string_view address);
};
