#include "comm/erreg.h"

#include <gtest/gtest.h>

#include <string>

TEST(Erreg, CodeOneFailsWithTheCodeAlreadyRecorded) {
    CErreg reg;
    EXPECT_EQ(reg.SetError(1), 0);
    EXPECT_EQ(reg.GetError(), 0);
    EXPECT_EQ(reg.SetError(5), -5);
    EXPECT_EQ(reg.SetError(1), -5);
    EXPECT_EQ(reg.GetError(), 5);
}

TEST(Erreg, MessagesCarryThePrefixAndTheCodesText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "ERROR - OK, No error present!"},
        {5, "ERROR - Communication time out detected.\nCheck the connection."},
        {25, "ERROR - Check sum code mismatched in received data from camera unit."},
        // 62127 is the frame itself, so codes 26 and 27 skip it.
        {26, "ERROR - Illegal message size of transmission data. "},
        {27, "ERROR - Too long message received."},
        {28, "ERROR - This should be a software error."},
        {-3, "ERROR - This should be a software error."},
    };
    for (const Case& c : cases) {
        std::string text;
        CErreg::FormatErrorMessage(c.code, text);
        EXPECT_EQ(text, c.text) << "code " << c.code;
    }
}

TEST(Erreg, GetErrorMessageUsesTheStoredCode) {
    CErreg reg;
    reg.SetError(3);
    std::string text;
    reg.GetErrorMessage(text);
    EXPECT_EQ(text, "ERROR - Communication port not opened.");
}
