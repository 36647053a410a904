// SPDX-License-Identifier: MIT

#pragma once

// A check of the desktop lane that fails on one desktop for a reason known and described: the
// desktop does something the program cannot change (or has not changed yet). The check still runs
// there; its failures are set down as that fault instead of failing the lane, and a check that no
// longer fails there fails, so that the list of known faults stays true.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marrowbay::testing {

struct KnownFault {
    std::string_view desktop; // the lane's name of the desktop: "i3", "sway", ...
    std::string_view check;   // the check's name in the lane's table
    std::string_view reason;  // what the player sees, and why it stays
};

// The fault the list knows for this check on this desktop; nullptr when there is none.
const KnownFault* FindKnownFault(std::span<const KnownFault> faults, std::string_view desktop,
                                 std::string_view check);

// Watches one check, from its making to `End`, when it has a known fault.
class KnownFaultWatch {
  public:
    explicit KnownFaultWatch(const KnownFault* fault);
    KnownFaultWatch(const KnownFaultWatch&) = delete;
    KnownFaultWatch& operator=(const KnownFaultWatch&) = delete;

    // Stops watching. Without a known fault: nothing was held back, and "" is the answer.
    // With one: when the check failed, its messages are printed and the answer is the fault's
    // line for the table; when it did not fail, that is a failure of the current test. A skip of
    // the check is passed on as it was.
    std::string End();

  private:
    const KnownFault* fault_;
    ::testing::TestPartResultArray seen_;
    std::optional<::testing::ScopedFakeTestPartResultReporter> reporter_;
};

} // namespace marrowbay::testing
