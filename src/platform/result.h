#pragma once

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// What a call that can fail returns: a value (none for T = void), or why
// not (E). A small std::expected of our own, which C++20 lacks. Calls on
// the camera fail with the line's failure (CResult, in comm); a check of a
// person's input or of a file fails with a reason of its own, an enum or
// the system's words, which the caller says in the window's words.
//
//     CResultOf<std::vector<uint8_t>, FileError> read = ReadRegularFile(...);
//     if (!read) {
//         show(read.Error().text);
//     }
template <typename T, typename E>
class [[nodiscard]] CResultOf {
    static_assert(!std::is_same_v<T, E>, "a value and a failure of one type cannot be told apart");

public:
    // Implicit both ways, so a call returns a value or its failure as it is.
    CResultOf(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    CResultOf(E failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only for a result that is not Ok().
    const E& Error() const {
        assert(!Ok());
        return *std::get_if<1>(&m_state);
    }

    // Only for a result that is Ok().
    T& Value() & {
        assert(Ok());
        return *std::get_if<0>(&m_state);
    }
    const T& Value() const& {
        assert(Ok());
        return *std::get_if<0>(&m_state);
    }
    T&& Value() && {
        assert(Ok());
        return std::move(*std::get_if<0>(&m_state));
    }
    T ValueOr(T fallback) const& { return Ok() ? *std::get_if<0>(&m_state) : std::move(fallback); }

    // A result is the value, or the failure, it holds.
    friend bool operator==(const CResultOf& result, const T& value) {
        return result.Ok() && result.Value() == value;
    }
    friend bool operator==(const CResultOf& result, const E& failure) {
        return !result.Ok() && result.Error() == failure;
    }

    // How the call ended, without its value: for a caller that needs only
    // that.
    CResultOf<void, E> Ending() const {
        if (!Ok()) {
            return Error();
        }
        return {};
    }

private:
    // Read through get_if: the alternative is known, and std::get's throw
    // would make every caller, destructors too, look as if it could throw.
    std::variant<T, E> m_state;
};

template <typename E>
class [[nodiscard]] CResultOf<void, E> {
public:
    CResultOf() = default;
    CResultOf(E failure) : m_failure(std::move(failure)) {}

    bool Ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only for a result that is not Ok().
    const E& Error() const {
        assert(!Ok());
        return *m_failure;
    }

    // The same ending with a value: value when the call succeeded.
    template <typename U>
    CResultOf<U, E> With(U value) const {
        if (!Ok()) {
            return Error();
        }
        return value;
    }

private:
    std::optional<E> m_failure;
};
