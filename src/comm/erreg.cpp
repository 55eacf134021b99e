#include "comm/erreg.h"

#include <utility>

#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

struct CodeMessage {
    ErrorCode code;
    unsigned stringId;
};

// The message of each code, indexed by the code. 62127 is the "ERROR - %1"
// frame around them, so the last two sit above it.
constexpr CodeMessage kMessages[kErrorCodeCount] = {
    {kErrNone, 62101},
    {kErrSoftware, 62102},
    {kErrPortNumber, 62103},
    {kErrPortNotOpen, 62104},
    {kErrCannotOpen, 62105},
    {kErrTimeout, 62106},
    {kErrByteCount, 62107},
    {kErrOverlap, 62108},
    {kErrPurge, 62109},
    {kErrBreak, 62110},
    {kErrFrame, 62111},
    {kErrIo, 62112},
    {kErrMode, 62113},
    {kErrOverrun, 62114},
    {kErrRxOver, 62115},
    {kErrParity, 62116},
    {kErrTxFull, 62117},
    {kErrNotSelected, 62118},
    {kErrDeviceTimeout, 62119},
    {kErrOutOfPaper, 62120},
    {kErrUnexpected, 62121},
    {kErrReplySize, 62122},
    {kErrNoStx, 62123},
    {kErrNoEtx, 62124},
    {kErrNotHex, 62125},
    {kErrChecksum, 62126},
    {kErrMessageSize, res::IDS_ERROR_CODE26},
    {kErrReplyTooLong, res::IDS_ERROR_CODE27},
};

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

int CErreg::SetError(ErrorCode code) {
    if (code != kErrKeep) {
        m_errorCode = code;
        m_detail.clear();
    }
    return -m_errorCode;
}

int CErreg::SetError(ErrorCode code, std::string detail) {
    const int result = SetError(code);
    if (code != kErrKeep) {
        m_detail = std::move(detail);
    }
    return result;
}

void CErreg::GetErrorMessage(std::string& text) const {
    FormatErrorMessage(m_errorCode, text);
}

void CErreg::FormatErrorMessage(int code, std::string& text) {
    if (code < 0 || code >= kErrorCodeCount) {
        code = kErrSoftware;
    }
    // A "%1" inside a code's own text is dropped before it goes into the frame.
    text = res::FormatText(res::IDS_ERROR_FORMAT, res::FormatText(kMessages[code].stringId, ""));
}
