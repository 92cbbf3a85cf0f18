#include "platform/content/Archive.h"

#include "support/ZipBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bakery;
using bakery::test::MakeZip;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds a folder entry and a file of no bytes beside ordinary files, since both are easily
// mistaken for missing data.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"scenes/", ""},
    {"scenes/main.json", "{\"objects\": []}"},
    {"readme.txt", "hello"},
    {"empty.bin", ""},
};

std::string WriteTemp(const Bytes& bytes) {
    char name[] = "/tmp/bakery-archive-XXXXXX";
    int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    ::close(fd);
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return name;
}

Bytes Concat(const std::string& text) { return Bytes(text.begin(), text.end()); }

} // namespace

TEST(Archive, ReadsEntriesFromMemoryAndFromFile) {
    const Bytes zip = MakeZip(kEntries);
    const std::string path = WriteTemp(zip);
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        Archive archive;
        ASSERT_TRUE(fromFile ? archive.OpenFile(path) : archive.OpenMemory(zip)) << archive.Error();
        EXPECT_TRUE(archive.IsOpen());
        // Folder entries are not files and are left out.
        EXPECT_EQ(archive.Entries(), (std::vector<std::string>{"scenes/main.json", "readme.txt", "empty.bin"}));
        EXPECT_EQ(archive.ReadText("scenes/main.json"), "{\"objects\": []}");
        EXPECT_EQ(archive.Read("readme.txt"), Concat("hello"));
        EXPECT_EQ(archive.Read("empty.bin"), Bytes{});
        EXPECT_TRUE(archive.Error().empty());

        EXPECT_FALSE(archive.Read("missing.json"));
        EXPECT_NE(archive.Error().find("missing.json: no such entry"), std::string::npos) << archive.Error();
        // A folder name is refused by Read as well, although the zip does hold such an entry.
        EXPECT_FALSE(archive.Read("scenes/"));
    }
    std::remove(path.c_str());
}

TEST(Archive, DamagedInputGivesAnErrorNotACrash) {
    const Bytes good = MakeZip(kEntries);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A zip ends in a 22-byte end record, so dropping ten bytes leaves twelve of it. The four-byte
    // case keeps just the opening signature.
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", Concat("this is not a zip file at all, just some words")},
        {"end record only half there", Bytes(good.begin(), good.end() - 10)},
        {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"first bytes only", Bytes(good.begin(), good.begin() + 4)},
    };
    Bytes wrongCount = good;
    // Counted from the start of the 22-byte end record this is byte 10, the low byte of the total
    // entry count, while four entries are stored.
    wrongCount[wrongCount.size() - 12] = 9; // end record claims nine entries
    cases.push_back({"wrong entry count", wrongCount});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool fromFile : {false, true}) {
            Archive archive;
            std::string path = fromFile ? WriteTemp(c.bytes) : "";
            bool opened = fromFile ? archive.OpenFile(path) : archive.OpenMemory(c.bytes);
            EXPECT_FALSE(opened);
            EXPECT_FALSE(archive.IsOpen());
            EXPECT_FALSE(archive.Error().empty());
            // A failed open must not leave part of the entry list behind.
            EXPECT_TRUE(archive.Entries().empty());
            EXPECT_FALSE(archive.Read("readme.txt"));
            if (fromFile) std::remove(path.c_str());
        }
    }

    Archive missing;
    EXPECT_FALSE(missing.OpenFile("/nonexistent/bakery/archive.zip"));
    EXPECT_NE(missing.Error().find("/nonexistent/bakery/archive.zip"), std::string::npos);
}

TEST(Archive, DamagedEntryDataFailsOnlyThatRead) {
    Bytes zip = MakeZip({{"a.txt", "first entry"}, {"b.txt", "second entry"}});
    // Flip a byte inside a.txt's data (30-byte header + 5-byte name).
    zip[30 + 5 + 2] ^= 0x20;
    Archive archive;
    // Opening still succeeds, because the changed byte lies in one entry's data and not in the
    // directory.
    ASSERT_TRUE(archive.OpenMemory(zip)) << archive.Error();
    EXPECT_FALSE(archive.Read("a.txt"));
    EXPECT_NE(archive.Error().find("a.txt"), std::string::npos) << archive.Error();
    EXPECT_EQ(archive.ReadText("b.txt"), "second entry");
}

TEST(Archive, ClosedOrMovedArchiveRefusesReads) {
    Archive archive;
    EXPECT_FALSE(archive.Read("x"));
    EXPECT_EQ(archive.Error(), "archive is not open");

    // The zip bytes are a temporary that is gone after this statement, so the archive must keep
    // hold of the data itself for later reads.
    ASSERT_TRUE(archive.OpenMemory(MakeZip(kEntries)));
    Archive moved = std::move(archive);
    EXPECT_EQ(moved.ReadText("readme.txt"), "hello");

    moved.Close();
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_FALSE(moved.Read("readme.txt"));
    // A failed reopen leaves it closed, a good one works again.
    EXPECT_FALSE(moved.OpenMemory(Concat("junk")));
    EXPECT_TRUE(moved.OpenMemory(MakeZip(kEntries)));
    EXPECT_EQ(moved.ReadText("readme.txt"), "hello");
}
