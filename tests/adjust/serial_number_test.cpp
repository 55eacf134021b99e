/*
 * Tests the serial number helpers. Step moves a number one up or down, and Validate checks length
 * and characters for the seven- or eight-character form. Pack and Unpack move the text into and
 * out of four settings of two characters each.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "adjust/serial_number.h"

namespace {

using Fault = CSerialNumber::Fault;

TEST(SerialNumberTest, StepsWrapAtTheTopAndStopAtTheBottom) {
    struct Case {
        const char* text;
        bool eight;
        int direction;
        const char* next;
    };
    // With seven characters, the leading number read from the text (an empty text counts as 0) is
    // stepped and zero-padded, so 12X34567 gives 12 + 1 = 13, shown as 0000013. Results past
    // 9999999 or below 0 come out as 0000000, and stepping down stops there.
    const Case cases[] = {
        {"1234567", false, +1, "1234568"},
        {"1234567", false, -1, "1234566"},
        {"9999999", false, +1, "0000000"},
        {"0000000", false, -1, "0000000"},
        {"", false, +1, "0000001"},  // no number counts as 0
        {"-1", false, +1, "0000000"},
        {"-5", false, +1, "0000000"},  // below 0 wraps like one past the top
        {"99999999999", false, -1, "0000000"},
        {"12X34567", false, +1, "0000013"},  // seven digits read the leading number
        {"12X99999", true, +1, "12X00000"},  // eight: only the last five count
        {"12X00000", true, -1, "12X00000"},
        {"12X34567", true, -1, "12X34566"},
        {"12345678", true, +1, "12345679"},
        {"1234567", true, +1, "12334568"},  // the first three stay as typed
    };
    // With eight characters, the first three stay as typed and the last five are stepped. On a
    // seven-character text these overlap: 1234567 keeps 123 and steps 34567 to 34568.
    for (const Case& c : cases) {
        EXPECT_EQ(CSerialNumber::Step(c.text, c.eight, c.direction), c.next)
            << c.text << (c.eight ? " eight" : " seven") << " " << c.direction;
    }
}

TEST(SerialNumberTest, AcceptsDigitsAndASeriesLetterInThirdPlace) {
    struct Case {
        const char* text;
        bool eight;
        std::optional<Fault> fault;
    };
    // The eight-character form allows an uppercase X, Y or Z in third place and digits everywhere
    // else, while the seven-character form takes digits only. A wrong length reports kBadLength
    // even when every character is good.
    const Case cases[] = {
        {"1234567", false, std::nullopt},
        {"12X34567", true, std::nullopt},
        {"12Y34567", true, std::nullopt},
        {"12Z34567", true, std::nullopt},
        {"12345678", true, std::nullopt},
        {"1X234567", true, Fault::kBadCharacter},
        {"12x34567", true, Fault::kBadCharacter},
        {"12W34567", true, Fault::kBadCharacter},
        {"12X4567", false, Fault::kBadCharacter},  // seven digits take no letter
        {"123 567", false, Fault::kBadCharacter},
        {"1234567", true, Fault::kBadLength},
        {"12345678", false, Fault::kBadLength},
        {"123456", false, Fault::kBadLength},
        {"", true, Fault::kBadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto valid = CSerialNumber::Validate(c.text, c.eight);
        ASSERT_EQ(valid.Ok(), !c.fault.has_value());
        if (c.fault) {
            EXPECT_EQ(valid.Error(), *c.fault);
        }
    }
}

// Each setting holds two characters, the first in the low byte: "12" packs as 0x3231 from the
// character codes 0x31 and 0x32, and a seventh character on its own leaves the high byte 0.
TEST(SerialNumberTest, PacksTwoCharactersASettingLowByteFirst) {
    EXPECT_EQ(CSerialNumber::Pack("1234567"),
              (CSerialNumber::Settings{0x3231, 0x3433, 0x3635, 0x0037}));
    EXPECT_EQ(CSerialNumber::Pack("12345678"),
              (CSerialNumber::Settings{0x3231, 0x3433, 0x3635, 0x3837}));
    EXPECT_EQ(CSerialNumber::Pack("12X34567"),
              (CSerialNumber::Settings{0x3231, 0x3358, 0x3534, 0x3736}));
}

TEST(SerialNumberTest, UnpacksSevenCharactersAndTheEighthOnlyWhenAsked) {
    const CSerialNumber::Settings eight = {0x3231, 0x3433, 0x3635, 0x3837};
    EXPECT_EQ(CSerialNumber::Unpack(eight, false), "1234567");
    EXPECT_EQ(CSerialNumber::Unpack(eight, true), "12345678");
    // The fourth setting's high byte decides the eighth character: a digit there counts, while
    // zero or a letter does not.
    EXPECT_TRUE(CSerialNumber::HasEighthDigit(eight));
    const CSerialNumber::Settings seven = {0x3231, 0x3433, 0x3635, 0x0037};
    EXPECT_EQ(CSerialNumber::Unpack(seven, true), "1234567");
    EXPECT_FALSE(CSerialNumber::HasEighthDigit(seven));
    EXPECT_FALSE(CSerialNumber::HasEighthDigit({0x3231, 0x3433, 0x3635, 0x5837}));
    // An empty character ends the text.
    EXPECT_EQ(CSerialNumber::Unpack({0x3231, 0x0033, 0x3635, 0x3837}, true), "123");
}

}  // namespace
