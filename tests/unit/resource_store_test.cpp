// SPDX-License-Identifier: MIT

#include "host/resource_address.h"
#include "host/resource_store.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace marrowbay {
namespace {

// A null alias in the table below means that the lookup must return no entry; an empty string
// would not do, as it is a pointer like the others.
constexpr const char* kNotFound = nullptr;

struct LookupCase {
    const char* key;
    const char* alias; // kNotFound when the key has no entry
};

TEST(ResourceCatalogue, FindsNamesInAnyCaseAndNumbersExactly) {
    // Names match as a whole: "Dogr" has no extension, so "Dogr.gif" is unknown, and a trailing
    // space is not trimmed. Numbers go by value, so "0130" finds 130, but signs, spaces and
    // suffixes are refused. 65666 is 65536 + 130 and would wrongly find 130 if it were cut to 16
    // bits. An alias is not itself a key.
    const LookupCase cases[] = {
        {"Dogr", "pictures/dogr.gif"},
        {"DOGR", "pictures/dogr.gif"},
        {"dogr", "pictures/dogr.gif"},
        {"dOgR", "pictures/dogr.gif"},
        {"Dogr.gif", kNotFound},
        {"DOGR ", kNotFound},
        {"wall", kNotFound},
        {"WALL", kNotFound},
        {"wall.gif", "pictures/wall.gif"},
        {"WALL.GIF", "pictures/wall.gif"},
        {"Wall.Gif", "pictures/wall.gif"},
        {"Bigdino2l.gif", "pictures/bigdino2l.gif"},
        {"House1.gif", "pictures/house1.gif"},
        {"S1.wav", "sounds/s1.wav"},
        {"eat2.WAV", "sounds/eat2.wav"},
        {"Take2.wav", "sounds/take2.wav"},
        {"S1", kNotFound},
        {"130", "level1.html"},
        {"0130", "level1.html"},
        {"136", "level2.html"},
        {"131", kNotFound},
        {"0", kNotFound},
        {"65666", kNotFound},
        {"99999999999999999999130", kNotFound},
        {"+130", kNotFound},
        {"-130", kNotFound},
        {"130.html", kNotFound},
        {" 130", kNotFound},
        {"Picture.html", "level1.html"},
        {"Picture2.html", "level1.html"},
        {"PICTURE2.HTML", "level1.html"},
        {"Level2.html", "level2.html"},
        {"Index.html", "info/index.html"},
        {"index.htm", kNotFound},
        {"", kNotFound},
        {"pictures/dogr.gif", kNotFound},
        {"level1.html", kNotFound},
    };
    for (const auto& c : cases) {
        const CatalogueEntry* entry = FindCatalogueEntry(c.key);
        if (c.alias == kNotFound) {
            EXPECT_EQ(entry, nullptr) << '"' << c.key << '"';
        } else {
            // Ends the test on a missing entry, since the next line reads through the pointer.
            ASSERT_NE(entry, nullptr) << '"' << c.key << '"';
            EXPECT_EQ(entry->alias, c.alias) << '"' << c.key << '"';
        }
    }
}

TEST(ResourceCatalogue, HoldsTheGameKeysAndInformationPagesOnly) {
    // Written in upper case because KeyText gives names that way and the set compares exactly. A
    // new game key has to be added here, or the loop below takes it for an information page and
    // expects an "info/" alias.
    const std::set<std::string> gameKeys = {
        "130",        "136",        "PICTURE.HTML",  "PICTURE2.HTML", "LEVEL2.HTML", "INDEX.HTML",
        "DOGR",       "DOGL",       "FISH1",         "FISH2",         "CAT1R.GIF",   "CAT1L.GIF",
        "DINO1R.GIF", "DINO1L.GIF", "BIGDINO2R.GIF", "BIGDINO2L.GIF", "THIEF1",      "THIEF2",
        "BERRY",      "BANANA",     "HAMBURG",       "WALL.GIF",      "HOUSE1.GIF",  "S1.WAV",
        "EAT2.WAV",   "TAKE2.WAV"};
    std::set<std::string> seen;
    for (const auto& entry : ResourceCatalogue()) {
        const std::string key = KeyText(entry);
        // The insert reports false for a key already seen, which is how two entries with the same
        // key are found.
        EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
        if (!gameKeys.contains(key)) {
            // Anything else is an information page, which lives with the others.
            EXPECT_TRUE(std::string_view(entry.alias).starts_with("info/")) << key;
            EXPECT_TRUE(key.ends_with(".HTML")) << key;
        }
        for (const char c : key) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.') << key;
        }
        // Compares addresses, so looking up an entry's own key must lead back to this very element
        // and not to another one that matches first.
        EXPECT_EQ(FindCatalogueEntry(key), &entry) << key;
    }
    // The loop above can only find entries that are too many or malformed; this one finds game
    // keys that have gone missing.
    for (const auto& key : gameKeys) {
        EXPECT_TRUE(seen.contains(key)) << "missing: " << key;
    }
}

struct SniffCase {
    std::string bytes;
    ContentKind kind;
    const char* type;
};

TEST(SniffContentKind, LooksOnlyAtTheFirstBytes) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the literals, where a plain C string would end. A
    // sound needs "RIFF" at offset 0 and "WAVE" at offset 8, with any four bytes between them, so
    // the row ending in "WAV" is one byte short at 11. Whatever is not recognised, even empty
    // content, counts as a page.
    const SniffCase cases[] = {
        {"GIF89a\x24\x00\x24\x00"s, ContentKind::Picture, "image/gif"},
        {"GIF87a"s, ContentKind::Picture, "image/gif"},
        {"GIF88a\x01\x00"s, ContentKind::Page, "text/html"},
        {"gif89a"s, ContentKind::Page, "text/html"},
        {"GIF8"s, ContentKind::Page, "text/html"},
        {"RIFF\x24\x08\x00\x00WAVEfmt "s, ContentKind::Sound, "audio/wav"},
        {"RIFF\x00\x00\x00\x00WAVE"s, ContentKind::Sound, "audio/wav"},
        {"RIFF\x24\x08\x00\x00AVI LIST"s, ContentKind::Page, "text/html"},
        {"RIFF\x24\x08\x00\x00WAV"s, ContentKind::Page, "text/html"},
        {"RIFX\x24\x08\x00\x00WAVE"s, ContentKind::Page, "text/html"},
        {"<html>\r\n<head>"s, ContentKind::Page, "text/html"},
        {" GIF89a"s, ContentKind::Page, "text/html"},
        {""s, ContentKind::Page, "text/html"},
    };
    for (const auto& c : cases) {
        const ContentKind kind = SniffContentKind(c.bytes);
        EXPECT_EQ(kind, c.kind) << c.bytes;
        EXPECT_EQ(ContentTypeOf(kind), c.type) << c.bytes;
    }
}

TEST(ResourceStore, EveryKeyHasContentOfTheKindItsRoleNeeds) {
    for (const auto& entry : ResourceCatalogue()) {
        const std::string key = KeyText(entry);
        const auto resource = LoadCatalogueEntry(entry);
        // Stops here when there is no content, because the lines below use the resource.
        ASSERT_TRUE(resource.has_value()) << "no content for " << key;
        EXPECT_FALSE(resource->Contents().empty()) << key;
        const std::string_view alias = entry.alias;
        // The folder in the alias states the role and the bytes must agree with it. Aliases
        // outside "pictures/" and "sounds/", such as "level1.html" and those under "info/", have
        // to be pages.
        const ContentKind expected = alias.starts_with("pictures/") ? ContentKind::Picture
                                     : alias.starts_with("sounds/") ? ContentKind::Sound
                                                                    : ContentKind::Page;
        EXPECT_EQ(resource->kind, expected) << key;
    }
    // Names without an extension say nothing: the picture is known by its bytes.
    ASSERT_TRUE(LookupResource("Dogr").has_value());
    EXPECT_EQ(LookupResource("Dogr")->kind, ContentKind::Picture);
}

TEST(ResourceStore, KeysOfOneContentShareOneCopy) {
    const auto byNumber = LookupResource("130");
    const auto byName = LookupResource("Picture2.html");
    const auto byOtherName = LookupResource("PICTURE.HTML");
    ASSERT_TRUE(byNumber && byName && byOtherName);
    // Compares the data pointers and not the text, so two equal copies in memory would fail.
    EXPECT_EQ(byNumber->Contents().data(), byName->Contents().data());
    EXPECT_EQ(byNumber->Contents().data(), byOtherName->Contents().data());
    EXPECT_EQ(byNumber->kind, ContentKind::Page);

    const auto levelTwo = LookupResource("Level2.html");
    const auto levelTwoByNumber = LookupResource("136");
    ASSERT_TRUE(levelTwo && levelTwoByNumber);
    EXPECT_EQ(levelTwo->Contents().data(), levelTwoByNumber->Contents().data());
    // Here the text itself is compared: the two levels must be different pages, which sharing
    // checks alone would not show.
    EXPECT_NE(levelTwo->Contents(), byNumber->Contents());
}

TEST(ResourceStore, EveryNameAStoredPageUsesIsStored) {
    // Frames, links, pictures and styles name their targets by bare names of this store (a
    // url( that script puts together from pieces is not a name and is left out).
    const std::regex reference(
        R"re((?:src|href)\s*=\s*"([^"]*)"|url\(\s*"?([A-Za-z0-9._-]+)"?\s*\))re",
        std::regex::icase);
    for (const auto& entry : ResourceCatalogue()) {
        const auto page = LoadCatalogueEntry(entry);
        // An entry without content is passed over here, as the test of every key's content already
        // reports it.
        if (!page || page->kind != ContentKind::Page) {
            continue;
        }
        // The regex iterators point into this string, so it has to be a named copy that outlives
        // the loop.
        const std::string text(page->Contents());
        int names = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            // A match fills one of two groups: src="Dogr" fills the first, url(wall.gif) the
            // second. Asking whether the first took part, and not whether it is empty, means that
            // an empty href is looked up as "" and reported.
            const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            EXPECT_NE(FindCatalogueEntry(name), nullptr)
                << KeyText(entry) << " names \"" << name << "\", which is not stored";
            ++names;
        }
        // Without a lower bound, a pattern that matched nothing would let the whole test pass.
        if (entry.name == "INDEX.HTML") {
            EXPECT_GE(names, 3) << "the entry page opens its menu, main frame and strip";
        }
    }
}

TEST(ServeResourceAddress, OpensAPageByNumberOrByNameAlike) {
    for (const std::string& program :
         {std::string("/usr/games/marrowbay"), std::string("/home/a b/#1 100%?/marrowbay"),
          ProgramFilePath().ValueOr("/unreadable")}) {
        const auto byNumber = ServeResourceAddress(FormResourceAddress(program, 130u), program);
        const auto byName = ServeResourceAddress(
            FormResourceAddress(program, std::string_view("Picture2.html")), program);
        ASSERT_TRUE(byNumber && byName) << program;
        EXPECT_EQ(byNumber->Contents(), byName->Contents());
        EXPECT_EQ(byNumber->kind, ContentKind::Page);

        const auto levelTwo = ServeResourceAddress(
            FormResourceAddress(program, std::string_view("Level2.html")), program);
        ASSERT_TRUE(levelTwo.has_value());
        EXPECT_EQ(levelTwo->Contents(), LookupResource("136")->Contents());

        const auto sound =
            ServeResourceAddress(FormResourceAddress(program, std::string_view("S1.wav")), program);
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->kind, ContentKind::Sound);
    }
}

TEST(ServeResourceAddress, AnswersEverythingElseAsNotFound) {
    const std::string program = "/home/a b/#1/marrowbay";
    const std::string base = FormResourceAddress(program, 130u);
    // Cutting the three digits of "130" leaves a correctly encoded path with its final slash,
    // ready for other keys.
    const std::string prefix = base.substr(0, base.size() - 3); // "res://.../marrowbay/"
    // Proves that the prefix itself is good, so the cases built on it below fail because of what
    // follows it. "%44OGR" decodes to "DOGR".
    ASSERT_TRUE(ServeResourceAddress(prefix + "Dogr", program).has_value());
    ASSERT_TRUE(ServeResourceAddress(prefix + "%44OGR", program).has_value());

    // Bad keys come first, then addresses of other files. "Dogr%2F" decodes to "Dogr/", so the
    // last slash leaves an empty key, and "marrowbay/x" is a different file although it begins
    // with the program path. The file part is compared as text, without resolving "..".
    const std::string cases[] = {
        prefix + "wall",
        prefix + "Nothing.html",
        prefix,
        prefix + "%",
        prefix + "Do%2",
        prefix + "Do%ZZgr",
        prefix + "Do%00gr",
        prefix + "Dogr/",
        prefix + "Dogr%2F",
        prefix + std::string(kMaxResourceKeyLength + 1, 'A'),
        prefix + std::string(kMaxResourceAddressLength, '1'),
        "res:///home/a b/#1/marrowbay/Dogr",                 // the path unencoded: another file
        "res:///home/a%20b/%231/marrowbay2/Dogr",            // a neighbour of the program file
        "res:///home/a%20b/%231/Dogr",                       // the program's folder
        "res:///home/a%20b/%231/marrowbay/x/Dogr",           // below the program file
        "res:///home/a%20b/%231/marrowbay/../marrowbay/130", // not the same text
        "res:///usr/bin/env/130",
        "res://Dogr",
        "http:///home/a%20b/%231/marrowbay/130",
        "",
    };
    for (const auto& address : cases) {
        EXPECT_FALSE(ServeResourceAddress(address, program).has_value()) << address.substr(0, 80);
    }
    // Without a program path of its own, nothing is served.
    EXPECT_FALSE(ServeResourceAddress("res:///130", "").has_value());
}

} // namespace
} // namespace marrowbay
