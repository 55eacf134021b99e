/*
 * Builds the fixed-width register command texts and reads the byte at the front of a reply; text
 * is assigned only when the status is kOk.
 */
#include "adjust/register_command.h"

#include <cctype>
#include <cstdio>

namespace {

std::string Hex2(int value) {
    char text[16];
    // Any value outside 0..255, negative ones included, formats to more than two digits and so
    // fails IsByteText.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

bool IsByteText(const std::string& text) {
    return text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
           std::isxdigit(static_cast<unsigned char>(text[1]));
}

}  // namespace

std::string CRegisterCommand::AddressText(int address) {
    return Hex2(address);
}

CRegisterCommand::Status CRegisterCommand::Write(int memory, int address, int data,
                                                 std::string& text) {
    const std::string addressText = AddressText(address);
    if (!IsByteText(addressText)) {
        return Status::kBadAddress;
    }
    const std::string dataText = Hex2(data);
    if (!IsByteText(dataText)) {
        return Status::kBadData;
    }
    // Memory 0, register 0x65 and data 0x10 give "00FF" + "01" + "65" + "10" + "0000" =
    // "00FF0165100000".
    text = memory != 0 ? "01FF" : "00FF";
    text += IsCommonRegister(address) ? "01" : "02";
    text += addressText + dataText + "0000";
    return Status::kOk;
}

CRegisterCommand::Status CRegisterCommand::Read(int memory, int address, std::string& text) {
    if (memory != 0 && memory != 1) {
        return Status::kBadMemory;
    }
    const std::string addressText = AddressText(address);
    if (!IsByteText(addressText)) {
        return Status::kBadAddress;
    }
    text = memory != 0 ? "01FF" : "00FF";
    text += IsCommonRegister(address) ? "81" : "82";
    // Memory 1 and register 0x20 give "01FF8220000000"; the data place holds zeros.
    text += addressText + "000000";
    return Status::kOk;
}

int CRegisterCommand::ReplyByte(std::string_view reply) {
    int value = 0;
    // "3a" reads 58, "7Z" reads 7 and "G1" reads 0.
    for (size_t i = 0; i < reply.size() && i < 2; ++i) {
        const int c = std::toupper(static_cast<unsigned char>(reply[i]));
        if (c >= '0' && c <= '9') {
            value = value * 16 + (c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = value * 16 + (c - 'A' + 10);
        } else {
            break;
        }
    }
    return value;
}
