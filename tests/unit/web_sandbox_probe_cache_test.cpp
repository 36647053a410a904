// SPDX-License-Identifier: MIT

#include "framework/gobject_ptr.h"
#include "host/web_sandbox_probe_cache.h"
#include "tests/support/file_text.h"

#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace marrowbay {
namespace {

namespace fs = std::filesystem;

// What a probe answers when what it tries works.
const Result<> kWorks;

// GLib reads the user's state folder once per process: one folder for the whole suite, set
// before anything asks for it, and emptied before each test.
class CacheFolder : public ::testing::Environment {
  public:
    CacheFolder() {
        GCharPtr made(g_dir_make_tmp("marrowbay-probe-cache-XXXXXX", nullptr));
        folder_ = made ? made.get() : "";
        g_setenv("XDG_STATE_HOME", folder_.c_str(), TRUE);
    }
    void TearDown() override { fs::remove_all(folder_); }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
};

CacheFolder* const cacheFolder =
    static_cast<CacheFolder*>(::testing::AddGlobalTestEnvironment(new CacheFolder));

class WebSandboxProbeCache : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(cacheFolder->folder().empty());
        fs::remove_all(cacheFolder->folder() / "marrowbay");
        bubblewrap_ = (cacheFolder->folder() / "bwrap").string();
        WriteBubblewrap("first");
    }
    void WriteBubblewrap(const std::string& text) { std::ofstream(bubblewrap_) << text; }
    fs::path CacheFile() const {
        return cacheFolder->folder() / "marrowbay" / "web-sandbox-probes";
    }

    // The answer under the name, with the probe's calls counted: nullopt when it works,
    // otherwise why not. The probe, when asked, answers `truth`.
    std::optional<std::string> Ask(const std::string& name, const Result<>& truth) {
        const Result<> answer = CachedProbeWorks(name, bubblewrap_, [&] {
            ++probes_;
            return truth;
        });
        if (answer) {
            return std::nullopt;
        }
        return answer.GetError().what;
    }

    std::string bubblewrap_;
    int probes_ = 0;
};

TEST_F(WebSandboxProbeCache, OnlyAnAnswerThatItWorksIsKept) {
    EXPECT_EQ(Ask("sandbox", Error{"no user namespaces (denied)"}), "no user namespaces (denied)");
    EXPECT_EQ(Ask("sandbox", Error{"still denied"}), "still denied");
    EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
    // Told otherwise by the probe now, the kept answer wins: it is not asked.
    EXPECT_EQ(Ask("sandbox", Error{"asked again"}), std::nullopt);
    EXPECT_EQ(probes_, 3);
}

TEST_F(WebSandboxProbeCache, EachNameHasItsOwnAnswer) {
    EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
    EXPECT_EQ(Ask("as-65534", Error{"no user namespace"}), "no user namespace");
    EXPECT_EQ(Ask("as-65534", kWorks), std::nullopt);
    EXPECT_EQ(Ask("sandbox", Error{"asked again"}), std::nullopt);
    EXPECT_EQ(Ask("as-65534", Error{"asked again"}), std::nullopt);
    EXPECT_EQ(probes_, 3);
}

TEST_F(WebSandboxProbeCache, ANewBubblewrapIsAskedAgain) {
    EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
    EXPECT_EQ(Ask("as-65534", kWorks), std::nullopt);
    WriteBubblewrap("second, another size");
    EXPECT_EQ(Ask("sandbox", Error{"now it fails"}), "now it fails");
    // The answers of the old one are gone with it.
    EXPECT_EQ(Ask("as-65534", Error{"fails too"}), "fails too");
    fs::remove(bubblewrap_);
    EXPECT_EQ(Ask("sandbox", Error{"not installed"}), "not installed");
    EXPECT_EQ(probes_, 5);
}

TEST_F(WebSandboxProbeCache, AFileNotToBelieveIsAskedAgain) {
    constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // Each case makes the file the first answer kept into one not to believe.
    const struct {
        const char* what;
        std::string (*spoiled)(std::string kept);
        fs::perms permissions;
    } cases[] = {
        {"not a key file", [](std::string) { return std::string("\x01\x02 garbage [[[\n"); },
         kOwnerOnly},
        {"an answer of no known form",
         [](std::string kept) {
             return kept.replace(kept.find("sandbox=works"), 13, "sandbox=maybe");
         },
         kOwnerOnly},
        {"writable by others", [](std::string kept) { return kept; },
         fs::perms::owner_all | fs::perms::others_write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cacheFolder->folder() / "marrowbay");
        probes_ = 0;
        ASSERT_EQ(Ask("sandbox", kWorks), std::nullopt);
        testing::WriteFile(CacheFile(), c.spoiled(testing::ReadFile(CacheFile())));
        fs::permissions(CacheFile(), c.permissions);
        EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
        EXPECT_EQ(probes_, 2);
        // Asked again, the answer is kept anew, in a file no one else may write.
        EXPECT_EQ(Ask("sandbox", Error{"asked again"}), std::nullopt);
        EXPECT_EQ(probes_, 2);
        struct stat status {};
        ASSERT_EQ(stat(CacheFile().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0077, 0u);
    }
}

TEST_F(WebSandboxProbeCache, AFolderThatCannotBeMadeOnlyCostsTheProbe) {
    std::ofstream(cacheFolder->folder() / "marrowbay") << "a file where the folder would go";
    EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
    EXPECT_EQ(Ask("sandbox", kWorks), std::nullopt);
    EXPECT_EQ(probes_, 2);
}

} // namespace
} // namespace marrowbay
