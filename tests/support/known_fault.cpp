// SPDX-License-Identifier: MIT

#include "tests/support/known_fault.h"

#include <cstdio>

namespace marrowbay::testing {

const KnownFault* FindKnownFault(std::span<const KnownFault> faults, std::string_view desktop,
                                 std::string_view check) {
    for (const KnownFault& fault : faults) {
        if (fault.desktop == desktop && fault.check == check) {
            return &fault;
        }
    }
    return nullptr;
}

KnownFaultWatch::KnownFaultWatch(const KnownFault* fault) : fault_(fault) {
    if (fault_ != nullptr) {
        reporter_.emplace(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &seen_);
    }
}

std::string KnownFaultWatch::End() {
    if (fault_ == nullptr || !reporter_) {
        return "";
    }
    reporter_.reset();
    bool failed = false;
    for (int i = 0; i < seen_.size(); ++i) {
        const ::testing::TestPartResult& part = seen_.GetTestPartResult(i);
        if (part.skipped()) {
            ::testing::internal::AssertHelper(::testing::TestPartResult::kSkip, part.file_name(),
                                              part.line_number(), part.message()) =
                ::testing::Message();
            return "";
        }
        if (part.failed()) {
            failed = true;
            std::printf("  (known fault) %s:%d: %s\n", part.file_name() ? part.file_name() : "",
                        part.line_number(), part.message());
        }
    }
    const std::string line = "known fault: " + std::string(fault_->reason);
    if (!failed) {
        ADD_FAILURE() << "the known fault is no longer seen: take it off the list (" << line << ")";
        return "";
    }
    return line;
}

} // namespace marrowbay::testing
