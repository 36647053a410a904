// SPDX-License-Identifier: MIT
// How the art tool fails: an Outcome holds what a step made, or a Failure that says in words why
// it could not. The tool stops at the first one and prints it; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace art {

struct Failure {
    std::string why;
};

template <typename T = void> class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const T& Value() const { return std::get<0>(state_); }
    T& Value() { return std::get<0>(state_); }

    // Only when !Ok().
    const Failure& GetFailure() const { return std::get<1>(state_); }

  private:
    std::variant<T, Failure> state_;
};

template <> class [[nodiscard]] Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return !failure_; }
    explicit operator bool() const { return Ok(); }

    // Only when !Ok().
    const Failure& GetFailure() const { return *failure_; }

  private:
    std::optional<Failure> failure_;
};

} // namespace art
