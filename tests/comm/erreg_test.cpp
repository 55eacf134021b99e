#include "comm/erreg.h"

#include <gtest/gtest.h>

#include <string>

TEST(Erreg, CodeOneFailsWithTheCodeAlreadyRecorded) {
    CErreg reg;
    EXPECT_EQ(reg.SetError(kErrKeep), 0);
    EXPECT_EQ(reg.GetError(), kErrNone);
    EXPECT_EQ(reg.SetError(kErrTimeout), -kErrTimeout);
    EXPECT_EQ(reg.SetError(kErrKeep), -kErrTimeout);
    EXPECT_EQ(reg.GetError(), kErrTimeout);
}

TEST(Erreg, MessagesCarryThePrefixAndTheCodesText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {kErrNone, "ERROR - OK, No error present!"},
        {kErrTimeout, "ERROR - Communication time out detected.\nCheck the connection."},
        {kErrChecksum, "ERROR - Check sum code mismatched in received data from camera unit."},
        // 62127 is the frame itself, so codes 26 and 27 skip it.
        {kErrMessageSize, "ERROR - Illegal message size of transmission data. "},
        {kErrReplyTooLong, "ERROR - Too long message received."},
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
    reg.SetError(kErrPortNotOpen);
    std::string text;
    reg.GetErrorMessage(text);
    EXPECT_EQ(text, "ERROR - Communication port not opened.");
}
