/*
 * Composes register read and write messages after checking their fields. The text forms need an
 * exact count of hex digits and the integer forms need values in byte range. A bad field returns a
 * Fault before anything is composed, and the address is checked before the data, so a message with
 * both fields bad reports kBadAddress. A read uses the area's write code with the read bit set and
 * an empty data field. There are also helpers for the register menu's blank row and its shown
 * reply text.
 */
#include "camera/register_message.h"

#include <cstdint>

#include "comm/wire_format.h"

namespace {

bool IsByte(int value) {
    return value >= 0 && value <= 0xFF;
}

}  // namespace

// The length must match exactly, so "7" fails where two digits are needed.
bool CRegisterMessage::IsHex(std::string_view text, int digits) {
    if (static_cast<int>(text.size()) != digits) {
        return false;
    }
    for (char c : text) {
        if (!CWireFormat::IsHexDigit(static_cast<uint8_t>(c))) {
            return false;
        }
    }
    return true;
}

CRegisterMessage::Built CRegisterMessage::Write(RegisterMemory memory, const RegisterArea& area,
                                                std::string_view address, std::string_view data) {
    if (!IsHex(address, kAddressDigits)) {
        return Fault::kBadAddress;
    }
    if (!IsHex(data, area.dataDigits)) {
        return Fault::kBadData;
    }
    return CCommandMessage::Compose(memory, area.writeCode, address, data);
}

CRegisterMessage::Built CRegisterMessage::Read(RegisterMemory memory, const RegisterArea& area,
                                               std::string_view address) {
    if (!IsHex(address, kAddressDigits)) {
        return Fault::kBadAddress;
    }
    // For example, the DSP area's 0x02 becomes 0x82.
    return CCommandMessage::Compose(memory, area.writeCode | reg::kReadBit, address, {});
}

CRegisterMessage::Built CRegisterMessage::WriteByte(RegisterMemory memory, const RegisterArea& area,
                                                    int address, int data) {
    // For example, an address of 0x100 or -1 gives kBadAddress.
    if (!IsByte(address)) {
        return Fault::kBadAddress;
    }
    if (!IsByte(data)) {
        return Fault::kBadData;
    }
    // A byte travels first in the data field, whatever the area's width.
    return CCommandMessage::Compose(memory, area.writeCode,
                                    CWireFormat::HexByte(static_cast<uint8_t>(address)),
                                    CWireFormat::HexByte(static_cast<uint8_t>(data)));
}

CRegisterMessage::Built CRegisterMessage::ReadByte(RegisterMemory memory, const RegisterArea& area,
                                                   int address) {
    if (!IsByte(address)) {
        return Fault::kBadAddress;
    }
    return CCommandMessage::Compose(memory, area.writeCode | reg::kReadBit,
                                    CWireFormat::HexByte(static_cast<uint8_t>(address)), {});
}

CRegisterMessage::RowText CRegisterMessage::BlankRow(const RegisterArea& area, int address) {
    // An address outside 0 to addresses - 1 yields an empty row. In the Common area, which has
    // 0x7F addresses, 0x7F is already outside the range.
    if (address < 0 || address >= area.addresses) {
        return {};
    }
    // For example, DSP address 0x1A gives "1A" with "00".
    return {CWireFormat::HexByte(static_cast<uint8_t>(address)),
            std::string(static_cast<size_t>(area.dataDigits), '0')};
}

std::string CRegisterMessage::Shown(const RegisterArea& area, std::string_view reply) {
    // substr clamps, so a reply shorter than the area's digits comes back whole.
    return std::string(reply.substr(0, static_cast<size_t>(area.dataDigits)));
}

std::string CRegisterMessage::HexByte(uint8_t byte) {
    return CWireFormat::HexByte(byte);
}

int CRegisterMessage::ReplyByte(std::string_view reply) {
    return CWireFormat::ReplyByte(reply);
}
