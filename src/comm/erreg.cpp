/*
 * Looks up each error code's message by using the code as an index into a table of string resource
 * ids, which is checked at compile time. FormatErrorMessage then puts that message text into the
 * error format text.
 */
#include "comm/erreg.h"

#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// Each row keeps its code next to its string id, so the static_assert can prove that row i belongs
// to code i.
struct CodeMessage {
    ErrorCode code;
    unsigned stringId;
};

// The message of each code, indexed by the code.
constexpr CodeMessage kMessages[kErrorCodeCount] = {
    {kErrNone, res::IDS_ERROR_CODE0},           {kErrSoftware, res::IDS_ERROR_CODE1},
    {kErrPortNumber, res::IDS_ERROR_CODE2},     {kErrPortNotOpen, res::IDS_ERROR_CODE3},
    {kErrCannotOpen, res::IDS_ERROR_CODE4},     {kErrTimeout, res::IDS_ERROR_CODE5},
    {kErrByteCount, res::IDS_ERROR_CODE6},      {kErrOverlap, res::IDS_ERROR_CODE7},
    {kErrPurge, res::IDS_ERROR_CODE8},          {kErrBreak, res::IDS_ERROR_CODE9},
    {kErrFrame, res::IDS_ERROR_CODE10},         {kErrIo, res::IDS_ERROR_CODE11},
    {kErrMode, res::IDS_ERROR_CODE12},          {kErrOverrun, res::IDS_ERROR_CODE13},
    {kErrRxOver, res::IDS_ERROR_CODE14},        {kErrParity, res::IDS_ERROR_CODE15},
    {kErrTxFull, res::IDS_ERROR_CODE16},        {kErrNotSelected, res::IDS_ERROR_CODE17},
    {kErrDeviceTimeout, res::IDS_ERROR_CODE18}, {kErrOutOfPaper, res::IDS_ERROR_CODE19},
    {kErrUnexpected, res::IDS_ERROR_CODE20},    {kErrReplySize, res::IDS_ERROR_CODE21},
    {kErrNoStx, res::IDS_ERROR_CODE22},         {kErrNoEtx, res::IDS_ERROR_CODE23},
    {kErrNotHex, res::IDS_ERROR_CODE24},        {kErrChecksum, res::IDS_ERROR_CODE25},
    {kErrMessageSize, res::IDS_ERROR_CODE26},   {kErrReplyTooLong, res::IDS_ERROR_CODE27},
};

// If a row were left out at the end, that slot would be zero-filled to {kErrNone, 0}, and the
// check would fail there, since 0 is not its index.
constexpr bool RowsFollowTheCodes() {
    for (int i = 0; i < kErrorCodeCount; ++i) {
        if (kMessages[i].code != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsFollowTheCodes(), "the message table is indexed by the code");

}  // namespace

void FormatErrorMessage(int code, std::string& text) {
    // This guard makes the array index always valid; for example, -1 or 28 both get code 1's text.
    if (code < 0 || code >= kErrorCodeCount) {
        code = kErrSoftware;
    }
    // A "%1" inside a code's own text is dropped before it goes into the frame.
    text = res::FormatText(res::IDS_ERROR_FORMAT, res::FormatText(kMessages[code].stringId, ""));
}
