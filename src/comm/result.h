#pragma once

#include <string>
#include <utility>

#include "comm/erreg.h"
#include "platform/result.h"

// How a call that can fail ended. A stop request and a camera busy with
// another operation are outcomes of their own, not codes: nothing is
// recorded for them and no error message is shown, so a caller tells them
// apart by kind rather than by a number no code can take.
enum class ResultKind { kOk, kFailed, kStopped, kBusy };

// Why a call did not succeed: what a failing call returns, and what a
// caller passes on unchanged when the failure came from below, so the
// lowest layer's code and detail are the ones the operator sees.
class CFailure {
public:
    // A failure with one of the register's codes. The detail is what the
    // code's fixed text cannot say (the system's words for why a device
    // would not open); it travels beside the message, never inside it.
    static CFailure Error(ErrorCode code, std::string detail = {}) {
        // A failure that names no code would show "no error" to a person.
        assert(code != kErrNone);
        return CFailure(ResultKind::kFailed, code, std::move(detail));
    }
    static CFailure Stopped() { return CFailure(ResultKind::kStopped, kErrNone, {}); }
    static CFailure Busy() { return CFailure(ResultKind::kBusy, kErrNone, {}); }

    ResultKind Kind() const { return m_kind; }
    // kErrNone for a stop or a busy camera.
    ErrorCode Code() const { return m_code; }
    const std::string& Detail() const { return m_detail; }

    friend bool operator==(const CFailure&, const CFailure&) = default;

private:
    CFailure(ResultKind kind, ErrorCode code, std::string detail)
        : m_kind(kind), m_code(code), m_detail(std::move(detail)) {}

    ResultKind m_kind;
    ErrorCode m_code;
    std::string m_detail;
};

// What every call on the camera returns: a value (none for CResult<>) or
// the CFailure, with its kind, code and detail at hand.
//
//     CResult<uint32_t> r = protocol.ReadValue(...);
//     if (!r) {
//         return r.Error();  // passes the code and its detail on
//     }
//     use(r.Value());
template <typename T = void>
class [[nodiscard]] CResult : public CResultOf<T, CFailure> {
public:
    using CResultOf<T, CFailure>::CResultOf;
    // The template's own result with a CFailure is the same thing: what
    // Ending() and With() give.
    CResult(CResultOf<T, CFailure> result) : CResultOf<T, CFailure>(std::move(result)) {}
    using CResultOf<T, CFailure>::Ok;
    using CResultOf<T, CFailure>::Error;

    ResultKind Kind() const { return Ok() ? ResultKind::kOk : Error().Kind(); }
    bool Stopped() const { return Kind() == ResultKind::kStopped; }
    bool Busy() const { return Kind() == ResultKind::kBusy; }
    // kErrNone unless the call failed with a code.
    ErrorCode Code() const { return Ok() ? kErrNone : Error().Code(); }
    const std::string& Detail() const { return Ok() ? NoDetail() : Error().Detail(); }

private:
    static const std::string& NoDetail() {
        static const std::string kEmpty;
        return kEmpty;
    }
};
