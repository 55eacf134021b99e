// The parts of the protocol that need no camera: checksums, byte order,
// command texts and the checks on a reply frame.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

#include "comm/command_message.h"
#include "comm/protocol.h"
#include "comm/wire_format.h"

namespace {

// Cuts the fixed-size frame buffer to its used length, so the expectations compare exactly STX,
// message, ETX and the two checksum digits.
std::string Frame(const std::string& message) {
    const CWireFormat::CommandFrame frame = CWireFormat::Frame(message);
    return std::string(frame.bytes.begin(), frame.bytes.begin() + frame.length);
}

// Views only the first length characters, so a case can pass a frame cut short: 9 of its 10 bytes
// gives kErrReplySize.
std::span<const uint8_t> Bytes(const std::string& text, size_t length) {
    return {reinterpret_cast<const uint8_t*>(text.data()), length};
}

std::string Command(RegisterMemory memory, uint8_t command, uint8_t address, int min, int max,
                    int value) {
    return CCommandMessage::Format(memory, command, address, min, max, value);
}

}  // namespace

TEST(ProtocolFormat, ChecksumsOfKnownFrames) {
    EXPECT_EQ(Frame("00FF8210000000"),
              "\x02"
              "00FF8210000000"
              "\x03"
              "23");
    EXPECT_EQ(Frame(""),
              "\x02\x03"
              "FA");
    // Offset 8 skips STX, the six message characters and ETX, leaving the two checksum digits.
    EXPECT_EQ(Frame("040000").substr(8), "D6");
    const std::string longest(CWireFormat::kMaxMessage, 'A');
    // Even at kMaxMessage the frame adds four bytes, and the message sits unchanged from offset 1.
    EXPECT_EQ(Frame(longest).size(), longest.size() + 4);
    EXPECT_EQ(Frame(longest).substr(1, longest.size()), longest);
}

TEST(ProtocolFormat, ByteOrderFollowsCommandAndRange) {
    struct Case {
        uint8_t command;
        int min, max, value;
        const char* data;
    };
    const Case cases[] = {
        {0x01, 1, 1024, 1024, "040000"},  // two bytes, most significant first
        {0x01, 0, 255, 0x7F, "7F0000"},   // one byte
        {0x01, 0, 65535, 0x5A3C, "5A3C00"},
        {0x01, 0, 0x10000, 0x123456, "123456"},  // three bytes
        {0x10, 0, 65535, 0x1234, "341200"},      // every other code: least significant first
        {0x02, 0, 255, 0x3F, "3F0000"},
        {0x01, 0, 255, -1, "FF0000"},  // signed division drops the sign bytes
    };
    for (const Case& c : cases) {
        // Offset 8 skips the first eight command characters, leaving the six that hold the three
        // data bytes.
        EXPECT_EQ(
            Command(RegisterMemory::kStored, c.command, 0x20, c.min, c.max, c.value).substr(8),
            c.data)
            << "command " << int(c.command) << " value " << c.value;
    }
    // The whole command for kWorking: 00, FF, command 82, address 10, then the data 000000.
    EXPECT_EQ(Command(RegisterMemory::kWorking, 0x82, 0x10, 0, 255, 0), "00FF8210000000");
}

TEST(ProtocolFormat, ReadBackUndoesTheByteOrder) {
    // A value read with 81 travels like a write with 01; reading it back must
    // give the number that was written.
    for (int max : {1, 255, 1024, 65535, 0x123456}) {
        for (int value : {0, 1, max / 3, max}) {
            const int sent = CWireFormat::AdjustByteOrder(0x01, 0, max, value);
            // A reply carries only the low three bytes, so the read-back is given only those.
            const int masked = sent & 0xFFFFFF;
            // Reading with 0x81 must reverse what 0x01 did for the same range; for example, max
            // 1024 with value 341 (max/3) comes back as 341.
            EXPECT_EQ(CWireFormat::AdjustByteOrder(0x81, 0, max, masked), value) << max;
        }
    }
    EXPECT_EQ(CWireFormat::AdjustByteOrder(0x90, 0, 0xFFFF, 0x1234), 0x1234);
}

// LeadingHex takes lower- or upper-case digits, and a leading zero does not stop it, so "0400" is
// 0x400.
TEST(ProtocolFormat, HexToIntAcceptsEitherCase) {
    EXPECT_EQ(CWireFormat::LeadingHex("d6"), 0xD6);
    EXPECT_EQ(CWireFormat::LeadingHex("D6"), 0xD6);
    EXPECT_EQ(CWireFormat::LeadingHex("0400"), 0x400);
}

// The adjustment window takes whatever a reply starts with; the panel's
// pixel gains show -1 rather than a byte the camera did not send.
TEST(ProtocolFormat, ReplyByteLenientAndChecked) {
    struct Case {
        const char* reply;
        int lenient;
        int checked;
    };
    // ReplyByte reads hex digits from the first two characters up to the first other character,
    // and gives 0 if there are none. CheckedReplyByte needs both characters to be hex and gives -1
    // otherwise, so "7G" gives 7 and -1, and "123" gives 0x12.
    const Case cases[] = {
        {"5A3C00", 0x5A, 0x5A}, {"ff0000", 0xFF, 0xFF}, {"0a", 0x0A, 0x0A},  {"", 0, -1},
        {"7", 7, -1},           {"A", 10, -1},          {"7G", 7, -1},       {"G7", 0, -1},
        {" 7", 0, -1},          {"\xB1\xB2", 0, -1},    {"123", 0x12, 0x12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWireFormat::ReplyByte(c.reply), c.lenient) << '"' << c.reply << '"';
        EXPECT_EQ(CWireFormat::CheckedReplyByte(c.reply), c.checked) << '"' << c.reply << '"';
    }
    // LeadingHex stops at the first non-hex character, and a second argument caps the characters
    // read, so three of "FFFF" give 0xFFF.
    EXPECT_EQ(CWireFormat::LeadingHex("12X4"), 0x12);
    EXPECT_EQ(CWireFormat::LeadingHex("FFFF", 3), 0xFFF);
}

TEST(ProtocolFormat, HexByteIsTwoUpperCaseDigits) {
    const std::pair<uint8_t, const char*> cases[] = {{0x00, "00"}, {0x05, "05"}, {0x0A, "0A"},
                                                     {0x5A, "5A"}, {0xA0, "A0"}, {0xFF, "FF"}};
    for (const auto& [byte, text] : cases) {
        EXPECT_EQ(CWireFormat::HexByte(byte), text);
        EXPECT_EQ(CWireFormat::CheckedReplyByte(CWireFormat::HexByte(byte)), byte);
    }
}

TEST(ProtocolFormat, CheckReplyTakesItsChecksInOrder) {
    const std::string good = Frame("040000");
    std::string lower = good;
    // Offset 8 holds 'D', the first digit of the checksum "D6", so this case shows that a
    // lower-case checksum is accepted.
    lower[8] = 'd';
    struct Case {
        std::string frame;
        size_t length;
        ErrorCode result;
    };
    auto with = [&](size_t at, char c) {
        std::string f = good;
        f[at] = c;
        return f;
    };
    // Each case breaks one thing: the length, STX at 0, ETX at 7, a non-hex checksum digit, or a
    // hex digit giving the wrong sum ("D7").
    const Case cases[] = {
        {good, 10, kErrNone},
        {lower, 10, kErrNone},
        {good, 9, kErrReplySize},
        {with(0, 'X'), 10, kErrNoStx},
        {with(7, 'X'), 10, kErrNoEtx},
        {with(9, 'G'), 10, kErrNotHex},
        {with(9, '7'), 10, kErrChecksum},
        // The data characters are not the frame's business.
        {Frame("ZZ0000"), 10, kErrNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWireFormat::CheckReply(Bytes(c.frame, c.length)), c.result) << c.frame;
    }
}

TEST(ProtocolFormat, TooLongMessageWritesNothing) {
    CProtocol p;
    // A CProtocol that was never opened still gets kErrMessageSize for 23 characters, so the size
    // is checked before any port is used.
    EXPECT_EQ(p.DeliverMessage(std::string(23, '0')).Code(), kErrMessageSize);
}
