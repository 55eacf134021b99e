#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "comm/erreg.h"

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

// What every call that can fail returns: a value (none for CResult<>), or
// why not. A small std::expected of our own, which C++20 lacks. Calls on
// the camera fail with a CFailure; a check of a person's input or of a
// file's bytes may fail with a reason of its own (E), an enum that names
// what was wrong so the caller can say it in the window's words.
//
//     CResult<uint32_t> r = protocol.ReadValue(...);
//     if (!r) {
//         return r.Error();  // passes the code and its detail on
//     }
//     use(r.Value());
template <typename T = void, typename E = CFailure>
class [[nodiscard]] CResult {
    static_assert(!std::is_same_v<T, E>, "a value and a failure of one type cannot be told apart");

public:
    // Implicit both ways, so a call returns a value or its failure as it is.
    CResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    CResult(E failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only for a result that is not Ok().
    const E& Error() const {
        assert(!Ok());
        return std::get<1>(m_state);
    }

    // Only for a result that is Ok().
    T& Value() & {
        assert(Ok());
        return std::get<0>(m_state);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(m_state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(m_state));
    }
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(m_state) : std::move(fallback); }

    // A camera call's outcome, its code (kErrNone unless it failed with
    // one) and the code's detail.
    ResultKind Kind() const requires std::is_same_v<E, CFailure> {
        return Ok() ? ResultKind::kOk : Error().Kind();
    }
    bool Stopped() const requires std::is_same_v<E, CFailure> {
        return Kind() == ResultKind::kStopped;
    }
    bool Busy() const requires std::is_same_v<E, CFailure> { return Kind() == ResultKind::kBusy; }
    ErrorCode Code() const requires std::is_same_v<E, CFailure> {
        return Ok() ? kErrNone : Error().Code();
    }
    const std::string& Detail() const requires std::is_same_v<E, CFailure> {
        return Ok() ? NoDetail() : Error().Detail();
    }

private:
    static const std::string& NoDetail() {
        static const std::string kEmpty;
        return kEmpty;
    }

    std::variant<T, E> m_state;
};

template <typename E>
class [[nodiscard]] CResult<void, E> {
public:
    CResult() = default;
    CResult(E failure) : m_failure(std::move(failure)) {}

    bool Ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return Ok(); }

    const E& Error() const {
        assert(!Ok());
        return *m_failure;
    }

    ResultKind Kind() const requires std::is_same_v<E, CFailure> {
        return Ok() ? ResultKind::kOk : m_failure->Kind();
    }
    bool Stopped() const requires std::is_same_v<E, CFailure> {
        return Kind() == ResultKind::kStopped;
    }
    bool Busy() const requires std::is_same_v<E, CFailure> { return Kind() == ResultKind::kBusy; }
    ErrorCode Code() const requires std::is_same_v<E, CFailure> {
        return Ok() ? kErrNone : m_failure->Code();
    }
    const std::string& Detail() const requires std::is_same_v<E, CFailure> {
        return Ok() ? NoDetail() : m_failure->Detail();
    }

private:
    static const std::string& NoDetail() {
        static const std::string kEmpty;
        return kEmpty;
    }

    std::optional<E> m_failure;
};
