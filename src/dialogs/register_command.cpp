/*
 * Builds the register menu's command messages from two fixed tables, one of areas and one of
 * memories, with no window involved. FindArea and FindMemory turn a radio id into its table row.
 * Write and Read check the typed address and data as hex of an exact length, then join the memory
 * byte, "FF", the area code and the address through Head, followed by six data characters. GridRow
 * and Shown turn an area's limits into what a grid row displays.
 */
#include "dialogs/register_command.h"

#include <cstdio>
#include <iterator>

#include "comm/wire_format.h"
#include "resources/resource_ids.h"

namespace {

using namespace res::primitive;

// In the order the radios stand on screen. Common offers 00 to 7E only:
// its register 7F and above are not the menu's business.
constexpr RegisterCommand::Area kAreas[] = {
    {IDC_COMMON, 0x01, 4, 0x7F}, {IDC_DSP, 0x02, 2, 0x100}, {IDC_TG, 0x03, 2, 0x100},
    {IDC_AFE, 0x04, 4, 0x100},   {IDC_IF, 0x05, 2, 0x100},
};

constexpr RegisterCommand::Memory kMemories[] = {
    {IDC_FPGA, 0x00},
    {IDC_EEPROM, 0x01},
};

// Read sets this bit on the area's write code, so DSP's 0x02 is sent as 0x82.
constexpr uint8_t kReadBit = 0x80;
constexpr int kDataCharacters = 6;  // three data bytes

// Only the low byte is printed, so the text is always two uppercase digits: 0x1A3 gives "A3".
std::string Hex2(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

}  // namespace

std::span<const RegisterCommand::Area> RegisterCommand::Areas() {
    return kAreas;
}

std::span<const RegisterCommand::Memory> RegisterCommand::Memories() {
    return kMemories;
}

const RegisterCommand::Area* RegisterCommand::FindArea(int radioId) {
    for (const Area& a : kAreas) {
        if (a.radioId == radioId) {
            return &a;
        }
    }
    return nullptr;
}

const RegisterCommand::Memory* RegisterCommand::FindMemory(int radioId) {
    for (const Memory& m : kMemories) {
        if (m.radioId == radioId) {
            return &m;
        }
    }
    return nullptr;
}

bool RegisterCommand::IsHex(std::string_view text, int digits) {
    if (static_cast<int>(text.size()) != digits) {
        return false;
    }
    for (char c : text) {
        if (!WireFormat::IsHexDigit(static_cast<uint8_t>(c))) {
            return false;
        }
    }
    return true;
}

std::string RegisterCommand::Head(const Memory& memory, uint8_t code, std::string_view address) {
    return Hex2(memory.memoryByte) + "FF" + Hex2(code) + std::string(address);
}

RegisterCommand::Built RegisterCommand::Write(const Memory& memory, const Area& area,
                                              std::string_view address, std::string_view data) {
    if (!IsHex(address, kAddressDigits)) {
        return {Check::kBadAddress, {}};
    }
    if (!IsHex(data, area.dataDigits)) {
        return {Check::kBadData, {}};
    }
    // The value is left-aligned in the three data bytes.
    std::string message = Head(memory, area.writeCode, address) + std::string(data);
    // Pads to six characters, which keeps every message at 2+2+2+2+6 = 14 characters. A 4-digit
    // area with "12AB" sends "12AB00"; a 2-digit area with "5C" sends "5C0000".
    message.append(kDataCharacters - area.dataDigits, '0');
    return {Check::kOk, message};
}

RegisterCommand::Built RegisterCommand::Read(const Memory& memory, const Area& area,
                                             std::string_view address) {
    if (!IsHex(address, kAddressDigits)) {
        return {Check::kBadAddress, {}};
    }
    // A read carries six zero data characters, so it is as long as a write.
    return {Check::kOk, Head(memory, area.writeCode | kReadBit, address) + "000000"};
}

RegisterCommand::RowText RegisterCommand::GridRow(const Area& area, int base, int row) {
    const int address = base + row;
    // Common offers 0x7F addresses, so at range index 3 (base 0x60) row 31 is 0x7F and comes back
    // empty. The other areas stop at 0x100, past the last row of range index 7.
    if (address >= area.addressesOffered) {
        return {};
    }
    return {Hex2(address), std::string(area.dataDigits, '0')};
}

std::string RegisterCommand::Shown(const Area& area, std::string_view reply) {
    // substr from 0 takes at most dataDigits characters and never throws; a shorter reply is shown
    // whole.
    return std::string(reply.substr(0, area.dataDigits));
}
