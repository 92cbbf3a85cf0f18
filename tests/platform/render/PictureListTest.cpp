/*
 * Checks that a picture list survives being turned into text and back, both in memory and through
 * a file, and that damaged text gives no list. Each damaged text is made by one edit to the same
 * good text, so a row tests a single fault. Saving is held to the same rule from the other side: a
 * field that would break the line format makes the save fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/PictureList.h"
#include "support/TempDir.h"

using namespace bakery;

namespace {

PictureList Sample() {
    PictureList list;
    list.scene = "Main";
    list.archiveHash = "1dc455fc92a27366bcf4e17d8c20a28e";
    // This address and one picture name hold spaces, so reading either just up to its first space
    // would break the round trip.
    list.archiveAddress = "file:///home/baker/my content/textures.4x";
    list.output = {1280, 768};
    list.pictures = {{"themes/walls/cream", {1280, 768}, false, {1280, 768}},
                     {"tipjar/sign", {86, 60}, true, {86, 40}},
                     {"a name with spaces", {3, 4}, false, {3, 4}}};
    return list;
}

} // namespace

TEST(PictureList, ReadsBackWhatItWrote) {
    const PictureList list = Sample();
    const std::optional<PictureList> read = PictureList::Parse(list.Format());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, list);

    test::TempDir dir;
    const std::string path = (dir.Path() / "list.txt").string();
    ASSERT_TRUE(list.Save(path));
    EXPECT_EQ(PictureList::Load(path), list);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(PictureList::Load((dir.Path() / "none.txt").string()));
}

// A list that does not read back whole could name pictures of another start:
// it is no list at all.
TEST(PictureList, AnythingButAWholeListIsRefused) {
    const std::string good = Sample().Format();
    // Replaces the first match. If `from` is no longer in the text, find gives npos and replace
    // throws, so a row cannot quietly test the unchanged good text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A picture line holds box, aspect flag, size made and name, as in "picture 86 60 1 86 40
    // tipjar/sign". The box rows swap two numbers for two, so the field count stays right and the
    // value itself must be refused.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", replaced("pictures 1", "pictures 2")},
        {"cut before its end", good.substr(0, good.find("end\n"))},
        {"cut in a line", good.substr(0, good.find("tipjar"))},
        {"no scene", replaced("scene Main\n", "")},
        {"no archive", replaced("archive ", "archived ")},
        {"an archive without address", replaced(" file:///home/baker/my content/textures.4x", "")},
        {"no output", replaced("output 1280 768\n", "")},
        {"a zero output", replaced("output 1280 768", "output 0 768")},
        {"a zero box", replaced("picture 86 60", "picture 0 40")},
        {"a negative box", replaced("picture 86 60", "picture 86 -40")},
        {"a huge box", replaced("picture 86 60", "picture 86 99999")},
        {"a bad aspect flag", replaced("picture 86 60 1", "picture 86 60 2")},
        {"a picture without name", replaced(" tipjar/sign", "")},
        {"no size made", replaced("1 86 40 tipjar", "1 tipjar")},
        {"a zero size made", replaced("1 86 40 tipjar", "1 86 0 tipjar")},
        {"an unknown line", replaced("end\n", "colour red\nend\n")},
        {"not a number", replaced("picture 86", "picture eighty")},
    };
    for (const auto& c : cases) EXPECT_FALSE(PictureList::Parse(c.text)) << c.what;
}

TEST(PictureList, ALineBreakInAnyFieldIsNotWritten) {
    test::TempDir dir;
    const std::string path = (dir.Path() / "list.txt").string();
    for (int field = 0; field < 3; ++field) {
        PictureList list = Sample();
        std::string& f = field == 0 ? list.scene : field == 1 ? list.archiveAddress : list.pictures[1].name;
        // Written as it stands, the text after the break would become a line of its own that
        // starts like a picture entry.
        f += "\npicture 1 1 0 elsewhere";
        EXPECT_FALSE(list.Save(path)) << field;
        EXPECT_FALSE(std::filesystem::exists(path)) << field;
    }
    PictureList spaced = Sample();
    // A space separates the hash from the address, which may hold spaces itself, so the "x" would
    // be read as part of the address.
    spaced.archiveHash += " x";
    EXPECT_FALSE(spaced.Save(path));
}
