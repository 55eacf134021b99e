/*
 * Checks how register messages are built and how pixel gains travel. CRegisterMessage turns typed
 * hex text, or plain numbers, into a fourteen-character message for a memory and a register area,
 * or refuses it with a Fault. The reg:: functions tell which area an adjustment register lies in.
 * CPixelGain moves a sixteen-bit gain as a high-byte exchange and then a low-byte one.
 * ScriptedCamera plays the camera: it hands out replies and failures per exchange and records what
 * was sent, so the tests can count how many exchanges a failure lets through.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/pixel_gain.h"
#include "camera/register_map.h"
#include "camera/register_message.h"

namespace {

// A fault expected means Ok must be false and the error must match; otherwise the message must
// match exactly. The assert returns early so Value is never read from a refused build.
void ExpectBuilt(const CRegisterMessage::Built& built, std::optional<CRegisterMessage::Fault> fault,
                 const std::string& message) {
    ASSERT_EQ(built.Ok(), !fault.has_value());
    if (fault) {
        EXPECT_EQ(built.Error(), *fault);
    } else {
        EXPECT_EQ(built.Value(), message);
    }
}

using Fault = CRegisterMessage::Fault;
// The cases show kFpga messages starting 00FF and kEeprom ones 01FF.
constexpr RegisterMemory kFpga = RegisterMemory::kWorking;
constexpr RegisterMemory kEeprom = RegisterMemory::kStored;

TEST(RegisterMessageTest, TypedRowsBecomeMessagesOrAreRefused) {
    struct Case {
        bool write;
        RegisterMemory memory;
        const RegisterArea* area;
        const char* address;
        const char* data;
        std::optional<Fault> fault;
        const char* message;  // when it passes
    };
    // A message is the memory prefix, FF, the area's code, the address and the data, padded with
    // zeros: kDsp writes with code 02, so 1A and 3F give 00FF021A3F0000. A read sets 0x80 on the
    // code, so the kAfe read uses 84. The address must be two hex digits. Data that does not fit
    // the area, such as three digits for kCommon or four for kDsp, gives kBadData.
    const Case cases[] = {
        {true, kFpga, &reg::kDsp, "1A", "3F", std::nullopt, "00FF021A3F0000"},
        {false, kEeprom, &reg::kAfe, "05", "", std::nullopt, "01FF8405000000"},
        {true, kFpga, &reg::kCommon, "60", "5A3C", std::nullopt, "00FF01605A3C00"},
        {true, kEeprom, &reg::kIf, "FF", "00", std::nullopt, "01FF05FF000000"},
        {false, kFpga, &reg::kTg, "00", "", std::nullopt, "00FF8300000000"},
        // What is typed goes out as typed; the boxes make it upper case.
        {true, kFpga, &reg::kTg, "1a", "3f", std::nullopt, "00FF031a3f0000"},
        {true, kFpga, &reg::kDsp, "5", "00", Fault::kBadAddress, ""},
        {true, kFpga, &reg::kDsp, "", "00", Fault::kBadAddress, ""},
        {true, kFpga, &reg::kDsp, "1G", "00", Fault::kBadAddress, ""},
        {false, kFpga, &reg::kDsp, "100", "", Fault::kBadAddress, ""},
        {true, kFpga, &reg::kCommon, "10", "123", Fault::kBadData, ""},
        {true, kFpga, &reg::kDsp, "10", "1234", Fault::kBadData, ""},
        {true, kFpga, &reg::kAfe, "10", "12 4", Fault::kBadData, ""},
        // The address is checked before the data.
        {true, kFpga, &reg::kDsp, "X", "XYZ", Fault::kBadAddress, ""},
    };
    for (const Case& c : cases) {
        const CRegisterMessage::Built built =
            c.write ? CRegisterMessage::Write(c.memory, *c.area, c.address, c.data)
                    : CRegisterMessage::Read(c.memory, *c.area, c.address);
        SCOPED_TRACE(std::string(c.address) + " " + c.data);
        ExpectBuilt(built, c.fault, c.message);
    }
}

TEST(RegisterMessageTest, OneByteByNumbersTravelsFirstWhateverTheAreaWidth) {
    struct Case {
        bool write;
        int address;
        int data;
        std::optional<Fault> fault;
        const char* message;  // when it passes
    };
    // The byte forms take numbers from 0 to 255 and put one data byte first even in the two-byte
    // kCommon area, so 30 becomes 1E in 00FF01671E0000; 0x100 or -1 is refused.
    const Case cases[] = {
        {true, 0x67, 30, std::nullopt, "00FF01671E0000"},
        {true, 0x00, 0xFF, std::nullopt, "00FF0100FF0000"},
        {false, 0xFF, 0, std::nullopt, "00FF81FF000000"},
        {true, 0x100, 0, Fault::kBadAddress, ""},
        {true, -1, 0, Fault::kBadAddress, ""},
        {true, 0x10, 0x100, Fault::kBadData, ""},
        {true, 0x10, -1, Fault::kBadData, ""},
        {false, -1, 0, Fault::kBadAddress, ""},
    };
    for (const Case& c : cases) {
        const CRegisterMessage::Built built =
            c.write ? CRegisterMessage::WriteByte(kFpga, reg::kCommon, c.address, c.data)
                    : CRegisterMessage::ReadByte(kFpga, reg::kCommon, c.address);
        SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.data));
        ExpectBuilt(built, c.fault, c.message);
    }
}

TEST(RegisterMessageTest, RowsOfferTheAreasAddressesAndShowItsWidth) {
    // kCommon ends at 0x7E: one past it gives an empty row, and inside it the data is zeros as
    // wide as the area, four digits for kCommon and kAfe and two for kTg.
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kCommon, 0x7E).address, "7E");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kCommon, 0x7E).data, "0000");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kCommon, 0x7F).address, "");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kCommon, 0x7F).data, "");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kAfe, 0xFF).data, "0000");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kTg, 0x0A).address, "0A");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kTg, 0x0A).data, "00");
    EXPECT_EQ(CRegisterMessage::BlankRow(reg::kIf, 0x100).address, "");
    // Shown keeps only the leading digits of a reply that fit the area's width.
    EXPECT_EQ(CRegisterMessage::Shown(reg::kCommon, "5A3C00"), "5A3C");
    EXPECT_EQ(CRegisterMessage::Shown(reg::kDsp, "5A3C00"), "5A");
    EXPECT_EQ(CRegisterMessage::Shown(reg::kAfe, "5A"), "5A");
}

TEST(RegisterMapTest, AdjustModeAndDetectAreaAreCommonTheRestDsp) {
    // Adjust mode and the detect-area registers up to the height's low byte at 0x6B are in
    // kCommon; the register just before adjust mode, the one just after 0x6B and the pixel gains
    // are in kDsp.
    EXPECT_EQ(&reg::AdjustmentArea(reg::kAdjustMode), &reg::kCommon);
    EXPECT_EQ(&reg::AdjustmentArea(reg::DetectArea(reg::kStartX).high), &reg::kCommon);
    EXPECT_EQ(&reg::AdjustmentArea(reg::DetectArea(reg::kHeight).low), &reg::kCommon);
    EXPECT_EQ(reg::DetectArea(reg::kHeight).low, 0x6B);
    EXPECT_EQ(&reg::AdjustmentArea(reg::kAdjustMode - 1), &reg::kDsp);
    EXPECT_EQ(&reg::AdjustmentArea(reg::DetectArea(reg::kHeight).low + 1), &reg::kDsp);
    EXPECT_EQ(&reg::AdjustmentArea(reg::PixelGain(reg::kPixelGainR).high), &reg::kDsp);
    EXPECT_EQ(reg::PixelGain(reg::kPixelGainB).low, 0x17);
}

// Replies handed out in turn, and the messages that asked for them.
struct ScriptedCamera {
    std::vector<std::string> replies;
    // A negative entry fails that exchange with kErrTimeout; a 0 or a missing entry lets the reply
    // through.
    std::vector<int> results;  // per exchange; 0 when missing
    std::vector<std::string> sent;

    CResult<std::string> Exchange(const std::string& message) {
        // The message is recorded before the outcome is chosen, so a failed exchange still counts
        // as sent; a missing reply gives an empty string.
        const size_t n = sent.size();
        sent.push_back(message);
        if (n < results.size() && results[n] < 0) {
            return CFailure::Error(kErrTimeout);
        }
        return n < replies.size() ? replies[n] : std::string();
    }
    CPixelGain::Transact Transact() {
        return [this](const std::string& m) { return Exchange(m); };
    }
    CPixelGain::Deliver Deliver() {
        return [this](const std::string& m) -> CResult<> {
            // The reply text is dropped; only a failure reaches CPixelGain.
            if (CResult<std::string> r = Exchange(m); !r) {
                return r.Error();
            }
            return {};
        };
    }
};

TEST(PixelGainTest, WritesTheStoredAndReadsTheWorkingRegistersHighByteFirst) {
    ScriptedCamera camera;
    // Writes go to the stored memory with code 02, high byte at the gain's first address and low
    // byte at the next: 4095 sends 0F to 10 and FF to 11, and 0x234 sends 02 to 16 and 34 to 17.
    // Reads use the working memory and code 82.
    EXPECT_TRUE(CPixelGain::Write(reg::kPixelGainR, 4095, camera.Deliver()));
    EXPECT_TRUE(CPixelGain::Write(reg::kPixelGainB, 0x234, camera.Deliver()));
    const std::vector<std::string> writes = {"01FF02100F0000", "01FF0211FF0000", "01FF0216020000",
                                             "01FF0217340000"};
    EXPECT_EQ(camera.sent, writes);
    EXPECT_EQ(CPixelGain::ReadMessages(reg::kPixelGainRG)[0], "00FF8212000000");
    EXPECT_EQ(CPixelGain::ReadMessages(reg::kPixelGainRG)[1], "00FF8213000000");
}

TEST(PixelGainTest, AGainIsReadWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::vector<int> results;
        std::optional<int> gain;
        size_t exchanges;
    };
    // Each byte is the first two hex digits of its reply, in either case, so 0F and ff give
    // 0x0FFF, which is 4095. A refused, empty or one-digit high reply stops after one exchange,
    // and a failed low byte gives no gain after two.
    const Case cases[] = {
        {"both bytes", {"0F0000", "ff0000"}, {}, 4095, 2},
        {"all sixteen bits", {"FF0000", "FF0000"}, {}, 65535, 2},
        {"high byte refused", {}, {-1}, std::nullopt, 1},
        {"empty high reply", {"", "FF0000"}, {}, std::nullopt, 1},
        {"one digit", {"0", "FF0000"}, {}, std::nullopt, 1},
        {"low byte refused", {"01"}, {0, -1}, std::nullopt, 2},
        {"low byte no hex", {"01", "0G"}, {}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        ScriptedCamera camera{c.replies, c.results, {}};
        EXPECT_EQ(CPixelGain::Read(reg::kPixelGainR, camera.Transact()), c.gain) << c.name;
        EXPECT_EQ(camera.sent.size(), c.exchanges) << c.name;
    }
}

TEST(PixelGainTest, TheLowByteIsNotSentAfterTheHighByteFailed) {
    // A refused high byte ends Write after one message, and a refused low byte is the second and
    // last.
    ScriptedCamera camera{{}, {-1}, {}};
    EXPECT_FALSE(CPixelGain::Write(reg::kPixelGainR, 100, camera.Deliver()));
    EXPECT_EQ(camera.sent.size(), 1u);
    ScriptedCamera second{{}, {0, -1}, {}};
    EXPECT_FALSE(CPixelGain::Write(reg::kPixelGainR, 100, second.Deliver()));
    EXPECT_EQ(second.sent.size(), 2u);
}

}  // namespace
