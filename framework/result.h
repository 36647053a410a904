// SPDX-License-Identifier: MIT

#pragma once

// The program's one way to report a failure: a Result holds either what the call produced or an
// Error that says why it failed, in words the caller can show or log as they are. TRY passes a
// failure on to the caller. Display-free.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace marrowbay {

// Why something failed: what = the reason in words (without the path the caller already names
// unless another path is meant), code = the errno value behind it, 0 when there is none.
struct Error {
    std::string what;
    int code = 0;
};

// "<doing>: <strerror(code)>", or the system's words alone when doing is empty.
Error ErrnoError(int code, std::string_view doing = {});

template <typename T = void> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const T& Value() const { return std::get<0>(state_); }
    T& Value() { return std::get<0>(state_); }
    const T& operator*() const { return Value(); }
    const T* operator->() const { return &Value(); }
    // The value, or the fallback when the call failed (for a caller that has a safe default).
    T ValueOr(T fallback) const { return Ok() ? Value() : std::move(fallback); }

    // Only when !Ok().
    const Error& GetError() const { return std::get<1>(state_); }

    // The value (only when Ok()) or the error (only when !Ok()) moved out, as TRY takes them.
    T ReleaseValue() { return std::move(std::get<0>(state_)); }
    Error ReleaseError() { return std::move(std::get<1>(state_)); }

  private:
    std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool Ok() const { return !error_; }
    explicit operator bool() const { return Ok(); }

    // Only when !Ok().
    const Error& GetError() const { return *error_; }

    // For TRY.
    void ReleaseValue() {}
    Error ReleaseError() { return std::move(*error_); }

  private:
    std::optional<Error> error_;
};

} // namespace marrowbay

// TRY(expression): the value of a Result expression, or, when it failed, a return of its Error from
// the enclosing function (which returns a Result of its own). A GNU statement expression, which
// GCC and Clang both take; __extension__ keeps -Wpedantic quiet about it.
#define TRY(expression)                                                                            \
    __extension__({                                                                                \
        auto tryResult_ = (expression);                                                            \
        if (!tryResult_) {                                                                         \
            return tryResult_.ReleaseError();                                                      \
        }                                                                                          \
        tryResult_.ReleaseValue();                                                                 \
    })
