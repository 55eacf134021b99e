// The adjustment window's own input checks: the register commands it builds
// from a register and a data byte, the byte it takes from a reply, and the
// serial-number rules (checking, stepping with the spin, packing into the
// camera's four settings and reading them back).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "adjust/adjust_register.h"
#include "adjust/serial_number.h"
#include "camera_line.h"
#include "comm/wire_format.h"
#include "fuzz_check.h"

namespace {

// Copies four bytes in host byte order without an aligned load, and keeps the sign so negative
// values reach the range checks.
int32_t Int32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return static_cast<int32_t>(v);
}

// Two upper-case hex digits of the low byte only, e.g. 0x1A5 gives "A5".
std::string Hex2(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// The address is checked before the data, so an input bad in both must be refused as kBadAddress;
// memory is not range-checked here, and any nonzero memory builds the "01FF" prefix.
void CheckRegisterWrite(int memory, int address, int data, CameraLine& line) {
    const auto built = CAdjustRegister::Write(memory, address, data);
    if (address < 0 || address > 0xFF) {
        FUZZ_CHECK(!built && built.Error() == CAdjustRegister::Fault::kBadAddress,
                   "register %d passed", address);
        return;
    }
    if (data < 0 || data > 0xFF) {
        FUZZ_CHECK(!built && built.Error() == CAdjustRegister::Fault::kBadData, "data %d passed",
                   data);
        return;
    }
    FUZZ_CHECK(built.Ok(), "%d = %d refused", address, data);
    const std::string& text = built.Value();
    // Registers 0x63 to 0x6B take group 01 and all others 02, e.g. memory 1, register 0x10, data
    // 0x2A must build "01FF02102A0000".
    const bool common = address >= 0x63 && address <= 0x6B;
    const std::string expected = std::string(memory != 0 ? "01FF" : "00FF") +
                                 (common ? "01" : "02") + Hex2(address) + Hex2(data) + "0000";
    FUZZ_CHECK(text == expected, "%s, not %s", text.c_str(), expected.c_str());
    // The accepted text is then sent through the simulated camera, and the first stored byte in
    // the same memory, group and register must equal the data.
    FUZZ_CHECK(line.Write(text), "the camera refused %s", text.c_str());
    const sim::RegisterBytes stored = line.Core().GetRaw(memory != 0 ? 1 : 0, common ? 0x01 : 0x02,
                                                         static_cast<uint8_t>(address));
    FUZZ_CHECK(stored[0] == data, "camera holds %d after writing %d", stored[0], data);
}

void CheckRegisterRead(int memory, int address) {
    const auto built = CAdjustRegister::Read(memory, address);
    // Unlike the write, the read refuses any memory other than 0 or 1, and does so before looking
    // at the address.
    if (memory != 0 && memory != 1) {
        FUZZ_CHECK(!built && built.Error() == CAdjustRegister::Fault::kBadMemory,
                   "memory %d passed", memory);
        return;
    }
    if (address < 0 || address > 0xFF) {
        FUZZ_CHECK(!built && built.Error() == CAdjustRegister::Fault::kBadAddress,
                   "register %d passed", address);
        return;
    }
    const bool common = address >= 0x63 && address <= 0x6B;
    FUZZ_CHECK(built.Ok(), "read of %d refused", address);
    const std::string& text = built.Value();
    // Reads use groups 81 and 82 with three zero bytes after the register, e.g. memory 0, register
    // 0x65 gives "00FF8165000000".
    FUZZ_CHECK(text == std::string(memory ? "01FF" : "00FF") + (common ? "81" : "82") +
                           Hex2(address) + "000000",
               "%s", text.c_str());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The expected value is up to two leading hex digits, stopping at the first other character: ""
// gives 0, "7G" gives 7, "a5x" gives 165.
void CheckReplyByte(const std::string& reply) {
    int expected = 0;
    for (size_t i = 0; i < reply.size() && i < 2 && HexValue(reply[i]) >= 0; ++i) {
        expected = expected * 16 + HexValue(reply[i]);
    }
    FUZZ_CHECK(CWireFormat::ReplyByte(reply) == expected, "reply byte of %s", reply.c_str());
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The reference rule: exactly seven digits, or eight where the third character may also be X, Y or
// Z.
bool SerialGood(const std::string& text, bool eight) {
    if (text.size() != (eight ? 8u : 7u)) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool series = eight && i == 2 && (text[i] == 'X' || text[i] == 'Y' || text[i] == 'Z');
        if (!Digit(text[i]) && !series) {
            return false;
        }
    }
    return true;
}

void CheckSerial(const std::string& text, bool eight, int direction) {
    const auto valid = CSerialNumber::Validate(text, eight);
    FUZZ_CHECK(valid.Ok() == SerialGood(text, eight), "'%s' %s", text.c_str(),
               eight ? "eight" : "seven");
    // A length fault may only come from a wrong length, never from a bad character.
    if (!valid && valid.Error() == CSerialNumber::Fault::kBadLength) {
        FUZZ_CHECK(text.size() != (eight ? 8u : 7u), "length of '%s'", text.c_str());
    }
    // A valid number must pack into settings that each fit 16 bits, unpack to the same text, and
    // report an eighth digit exactly when it has one.
    if (valid) {
        const CSerialNumber::Settings settings = CSerialNumber::Pack(text);
        for (int value : settings) {
            FUZZ_CHECK(value >= 0 && value <= 0xFFFF, "setting %d", value);
        }
        FUZZ_CHECK(CSerialNumber::Unpack(settings, eight) == text, "'%s' does not come back",
                   text.c_str());
        FUZZ_CHECK(CSerialNumber::HasEighthDigit(settings) == eight, "eighth digit of '%s'",
                   text.c_str());
    }

    // The spin always leaves a number the write accepts, and counts as the
    // engineer expects: one up or down, from the top to zero, never below
    // zero.
    const std::string stepped = CSerialNumber::Step(text, eight, direction);
    // Stepping any seven-character text, valid or not, must yield a valid number; from a valid one
    // it wraps 9999999 up to 0 and holds at 0 going down.
    if (!eight) {
        FUZZ_CHECK(SerialGood(stepped, false), "'%s' stepped to '%s'", text.c_str(),
                   stepped.c_str());
        if (SerialGood(text, false)) {
            const long n = std::stol(text);
            const long next = direction > 0 ? (n == 9999999 ? 0 : n + 1) : (n == 0 ? 0 : n - 1);
            FUZZ_CHECK(std::stol(stepped) == next, "'%s' stepped to '%s'", text.c_str(),
                       stepped.c_str());
        }
        return;
    }
    // The first three characters stay as they are, however few.
    const std::string prefix = text.substr(0, 3);
    FUZZ_CHECK(
        stepped.size() == prefix.size() + 5 && stepped.compare(0, prefix.size(), prefix) == 0,
        "'%s' stepped to '%s'", text.c_str(), stepped.c_str());
    if (SerialGood(text, true)) {
        FUZZ_CHECK(SerialGood(stepped, true), "'%s' stepped to '%s'", text.c_str(),
                   stepped.c_str());
        // Only the last five digits count: 99999 up wraps to 00000, and 0 down stays 0.
        const long n = std::stol(text.substr(3));
        const long next = direction > 0 ? (n == 99999 ? 0 : n + 1) : (n == 0 ? 0 : n - 1);
        FUZZ_CHECK(std::stol(stepped.substr(3)) == next, "'%s' stepped to '%s'", text.c_str(),
                   stepped.c_str());
    }
}

// Each setting is built from two bytes, low byte first; whatever values arrive, Unpack must stay
// within the length and hold no character 0.
void CheckUnpack(const uint8_t* p, bool eight) {
    CSerialNumber::Settings settings{};
    for (int& value : settings) {
        value = p[0] | p[1] << 8;
        p += 2;
    }
    const std::string text = CSerialNumber::Unpack(settings, eight);
    FUZZ_CHECK(text.size() <= (eight ? 8u : 7u), "%zu characters", text.size());
    FUZZ_CHECK(text.find('\0') == std::string::npos, "a character 0 inside");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shared across inputs; each Write clears the camera's record before sending.
    static CameraLine line;
    // Thirteen bytes are the three 32-bit numbers and the choice byte.
    if (size < 13) {
        return 0;
    }
    // Three 32-bit numbers (memory, register, data), one byte of choices,
    // then text: a reply and a serial number.
    const int memory = Int32(data);
    const int address = Int32(data + 4);
    const int value = Int32(data + 8);
    const uint8_t choices = data[12];
    const std::string text(reinterpret_cast<const char*>(data) + 13, size - 13);

    CheckRegisterWrite(memory, address, value, line);
    CheckRegisterRead(memory, address);
    CheckReplyByte(text);
    // Bit 0 selects the eight-character form and bit 1 steps up; without it the step goes down.
    CheckSerial(text, (choices & 1) != 0, (choices & 2) ? 1 : -1);
    // Unpack needs eight bytes after the choice byte, and 13 + 8 = 21.
    if (size >= 21) {
        CheckUnpack(data + 13, (choices & 1) != 0);
    }
    return 0;
}
