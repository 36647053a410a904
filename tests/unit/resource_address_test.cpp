// SPDX-License-Identifier: MIT

#include "host/resource_address.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay {
namespace {

TEST(ProgramFilePath, NamesThisTestProgram) {
    const auto path = ProgramFilePath();
    ASSERT_TRUE(path) << path.GetError().what;
    EXPECT_EQ(path->front(), '/');
    EXPECT_TRUE(path->ends_with("/resource_address_test")) << *path;
}

struct FormCase {
    std::string path;
    unsigned number;
    std::string expected;
};

// Slashes, letters, digits and "-_.~" stay as they are; other characters are encoded byte by byte
// in upper-case hex, so the two bytes C3 A9 become "%C3%A9".
TEST(FormResourceAddress, EncodesCharactersWithAMeaningInAddresses) {
    const FormCase cases[] = {
        {"/usr/games/marrowbay", 130, "res:///usr/games/marrowbay/130"},
        {"/home/ann/my games/marrowbay", 130, "res:///home/ann/my%20games/marrowbay/130"},
        {"/opt/#1/100%/marrowbay", 136, "res:///opt/%231/100%25/marrowbay/136"},
        {"/tmp/why?/a&b=c+d/marrowbay", 0, "res:///tmp/why%3F/a%26b%3Dc%2Bd/marrowbay/0"},
        {"/srv/keep-these_.~/x", 65535, "res:///srv/keep-these_.~/x/65535"},
        {"/home/z\xc3\xa9/m", 130, "res:///home/z%C3%A9/m/130"},
        {"/a\\b:c;d/m", 7, "res:///a%5Cb%3Ac%3Bd/m/7"},
    };
    for (const auto& c : cases) {
        const std::string address = FormResourceAddress(c.path, c.number);
        EXPECT_EQ(address, c.expected) << c.path;
        const auto parts = SplitResourceAddress(address);
        ASSERT_TRUE(parts.has_value()) << address;
        EXPECT_EQ(parts->file, c.path);
        EXPECT_EQ(parts->key, std::to_string(c.number));
    }
}

struct SplitCase {
    std::string address;
    std::string file;
    std::string key;
};

// Decoding comes first, so an encoded slash also separates: "/a/b%2Fc" becomes "/a/b/c" and splits
// into "/a/b" and "c". A fragment such as "#top" is cut off and belongs to neither part.
TEST(SplitResourceAddress, DecodesThenSplitsAtTheLastSlash) {
    const SplitCase cases[] = {
        {"res:///usr/games/marrowbay/Dogr", "/usr/games/marrowbay", "Dogr"},
        {"RES:///usr/games/marrowbay/130", "/usr/games/marrowbay", "130"},
        {"res:///my%20games/m/Level2.html", "/my games/m", "Level2.html"},
        {"res:///m/%44ogr", "/m", "Dogr"},
        {"res:///m/Index.html#top", "/m", "Index.html"},
        {"res:///a/b%2Fc", "/a/b", "c"},
        {"res://Dogr/x", "Dogr", "x"},
    };
    for (const auto& c : cases) {
        const auto parts = SplitResourceAddress(c.address);
        ASSERT_TRUE(parts.has_value()) << c.address;
        EXPECT_EQ(parts->file, c.file) << c.address;
        EXPECT_EQ(parts->key, c.key) << c.address;
    }
}

TEST(SplitResourceAddress, RefusesMalformedAddresses) {
    // With a short key and no escapes, this address can be refused only for its length.
    const std::string longPath(5000, 'p');
    // The explicit length 14 keeps the raw zero byte inside the string; without it the text would
    // end at "Do" and be a valid address.
    const std::string cases[] = {
        "",
        "res:",
        "res:/",
        "res://",
        "res:///m/",
        "res://Dogr",
        "http:///m/130",
        "file:///usr/games/marrowbay/130",
        "resx:///m/130",
        " res:///m/130",
        "res:///m/%",
        "res:///m/%4",
        "res:///m/%G1",
        "res:///m/Do%zzgr",
        "res:///m%/130",
        "res:///m/Do%00gr",
        "res:///m%00/130",
        std::string("res:///m/Do\0gr", 14),
        "res:///m/" + std::string(kMaxResourceKeyLength + 1, 'K'),
        "res:///" + longPath + "/130",
        "res:///m/" + std::string(kMaxResourceAddressLength, '1'),
    };
    for (const auto& address : cases) {
        EXPECT_FALSE(SplitResourceAddress(address).has_value()) << address.substr(0, 40);
    }
}

TEST(PercentDecode, KeepsEveryByteAndRefusesBadEscapes) {
    EXPECT_EQ(PercentDecode("a%20b%2fc%2F%25"), "a b/c/%");
    EXPECT_EQ(PercentDecode("%C3%A9"), "\xc3\xa9");
    EXPECT_EQ(PercentDecode(""), "");
    // "%00" is well-formed hex but is refused too, so a decoded string never holds a NUL.
    for (const char* bad : {"%", "%2", "x%g0", "%0x", "%00"}) {
        EXPECT_FALSE(PercentDecode(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace marrowbay
