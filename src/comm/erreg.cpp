#include "comm/erreg.h"

#include "resources/resource_ids.h"
#include "resources/string_table.h"

int CErreg::SetError(int code) {
    if (code != 1) {
        m_errorCode = code;
    }
    return -m_errorCode;
}

void CErreg::GetErrorMessage(std::string& text) const {
    FormatErrorMessage(m_errorCode, text);
}

void CErreg::FormatErrorMessage(int code, std::string& text) {
    if (code < 0 || code > kMaxCode) {
        code = 1;
    }
    // 62127 is the "ERROR - %1" frame, so the texts of codes 26 and 27 sit
    // one identifier further up.
    const unsigned id = code <= 25 ? res::IDS_ERROR_FIRST + static_cast<unsigned>(code)
                                   : res::IDS_ERROR_CODE26 + static_cast<unsigned>(code - 26);
    const std::string message = res::FormatString(res::LoadString(id), std::string());
    text = res::FormatString(res::LoadString(res::IDS_ERROR_FORMAT), message);
}
