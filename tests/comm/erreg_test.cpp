/*
 * Checks that FormatErrorMessage fills the string with "ERROR - " followed by the text for the
 * code. Codes outside the known table, here 28 and -3, get the software-error text.
 */
#include "comm/erreg.h"

#include <gtest/gtest.h>

#include <string>

TEST(Erreg, MessagesCarryThePrefixAndTheCodesText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {kErrNone, "ERROR - OK, No error present!"},
        {kErrPortNotOpen, "ERROR - Communication port not opened."},
        {kErrTimeout, "ERROR - Communication time out detected.\nCheck the connection."},
        {kErrChecksum, "ERROR - Check sum code mismatched in received data from camera unit."},
        // The frame's own text sits between codes 25 and 26.
        {kErrMessageSize, "ERROR - Illegal message size of transmission data. "},
        {kErrReplyTooLong, "ERROR - Too long message received."},
        {28, "ERROR - This should be a software error."},
        {-3, "ERROR - This should be a software error."},
    };
    for (const Case& c : cases) {
        std::string text;
        FormatErrorMessage(c.code, text);
        // Streaming the code names the failing case, which matters where two codes share one text.
        EXPECT_EQ(text, c.text) << "code " << c.code;
    }
}
