// The register command menu's checks on what the engineer types into a grid
// row. A row the checks pass becomes a message the camera takes and stores
// as typed; every other row is refused with the reason, and nothing about
// its texts can make the menu build a message of another shape.
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "camera/register_map.h"
#include "camera/register_message.h"
#include "camera_line.h"
#include "fuzz_check.h"

namespace {

bool HexText(std::string_view text, size_t digits) {
    if (text.size() != digits) {
        return false;
    }
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Hex2(int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 0x0F], kDigits[value & 0x0F]};
}

// Registers whose reading is not what was written: the white-balance mode
// answers "busy" first, and the measured sums are the sensor's.
bool ReadsBackAsWritten(uint8_t code, int address) {
    return !(code == 0x01 && address == 0x29) && !(code == 0x02 && address >= 0xC0);
}

void CheckGrid(const RegisterArea& area) {
    for (int range = 0; range < 8; ++range) {
        const int base = 0x20 * range;
        for (int row = 0; row < 32; ++row) {
            const CRegisterMessage::RowText text = CRegisterMessage::BlankRow(area, base + row);
            if (base + row >= area.addresses) {
                FUZZ_CHECK(text.address.empty() && text.data.empty(), "row %d", base + row);
                continue;
            }
            FUZZ_CHECK(text.address == Hex2(base + row), "%s", text.address.c_str());
            FUZZ_CHECK(text.data == std::string(area.dataDigits, '0'), "%s", text.data.c_str());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CameraLine line;
    if (size == 0) {
        return 0;
    }
    // First byte: the mode radio (bit 0) and the area radio; then the
    // address text, a line feed and the data text.
    const RegisterMemory memory =
        (data[0] & 1) != 0 ? RegisterMemory::kStored : RegisterMemory::kWorking;
    const RegisterArea& area = reg::kAreas[(data[0] >> 1) % std::size(reg::kAreas)];
    const std::string_view typed(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = typed.find('\n');
    const std::string_view address = typed.substr(0, split);
    const std::string_view value =
        split == std::string_view::npos ? std::string_view{} : typed.substr(split + 1);

    if (data[0] & 0x80) {
        CheckGrid(area);
    }

    const bool addressGood = HexText(address, 2);
    const bool dataGood = HexText(value, static_cast<size_t>(area.dataDigits));
    const std::string head = Hex2(static_cast<int>(memory)) + "FF";

    const CRegisterMessage::Built write = CRegisterMessage::Write(memory, area, address, value);
    if (!addressGood) {
        FUZZ_CHECK(!write && write.Error() == CRegisterMessage::Fault::kBadAddress,
                   "address '%.*s' passed", static_cast<int>(address.size()), address.data());
    } else if (!dataGood) {
        FUZZ_CHECK(!write && write.Error() == CRegisterMessage::Fault::kBadData,
                   "data '%.*s' passed", static_cast<int>(value.size()), value.data());
    } else {
        FUZZ_CHECK(write.Ok(), "a good row refused");
        const std::string expected = head + Hex2(area.writeCode) + std::string(address) +
                                     std::string(value) + std::string(6 - area.dataDigits, '0');
        FUZZ_CHECK(write.Value() == expected, "%s, not %s", write.Value().c_str(),
                   expected.c_str());
    }

    const CRegisterMessage::Built read = CRegisterMessage::Read(memory, area, address);
    if (!addressGood) {
        FUZZ_CHECK(!read && read.Error() == CRegisterMessage::Fault::kBadAddress,
                   "address passed for a read");
        return 0;
    }
    FUZZ_CHECK(read.Ok(), "a good address refused for a read");
    FUZZ_CHECK(read.Value() == head + Hex2(area.writeCode | 0x80) + std::string(address) + "000000",
               "%s", read.Value().c_str());
    if (!dataGood) {
        return 0;
    }

    // The boxes turn what is typed into capitals; so typed, the camera takes
    // the row and a read of it shows what was written.
    const std::string upperAddress = Upper(address);
    const std::string upperValue = Upper(value);
    const CRegisterMessage::Built sent =
        CRegisterMessage::Write(memory, area, upperAddress, upperValue);
    FUZZ_CHECK(sent.Ok(), "a good row refused in capitals");
    FUZZ_CHECK(line.Write(sent.Value()), "the camera refused %s", sent.Value().c_str());
    const int registerAddress = std::stoi(upperAddress, nullptr, 16);
    if (ReadsBackAsWritten(area.writeCode, registerAddress)) {
        const std::string reply =
            line.Read(CRegisterMessage::Read(memory, area, upperAddress).Value());
        FUZZ_CHECK(CRegisterMessage::Shown(area, reply) == upperValue, "wrote %s, read %s",
                   upperValue.c_str(), reply.c_str());
    }
    return 0;
}
