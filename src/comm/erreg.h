#pragma once

#include <cstdint>
#include <string>

// The error register shared by the transport, the protocol and the settings
// layer. Operations record a code here and return its negative; a caller that
// learns of a failure from below calls SetError(1) and passes the result on,
// so the lowest layer's code is the one the operator sees.
class CErreg {
public:
    static constexpr int kMaxCode = 27;

    // Stores code unless it is 1; returns the negative of the stored code.
    int SetError(int code);
    int GetError() const { return m_errorCode; }

    // "ERROR - " and the text of the stored code.
    void GetErrorMessage(std::string& text) const;
    static void FormatErrorMessage(int code, std::string& text);

private:
    int32_t m_errorCode = 0;
};
