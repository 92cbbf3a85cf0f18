/*
 * Checks ContentHash against known MD5 digests, for text in memory and for files, and its handling
 * of hex text.
 */
#include "platform/content/ContentHash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace bakery;

TEST(ContentHash, MatchesKnownDigestsForBytesAndFiles) {
    const std::pair<std::string, std::string> known[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    const std::string path = "/tmp/bakery-hash-test-" + std::to_string(::getpid());
    for (const auto& [text, hash] : known) {
        EXPECT_EQ(ContentHash::Of(text), hash);
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before OfFile reads it.
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(ContentHash::OfFile(path), hash);
    }
    // Larger than one read chunk, so the file is hashed in pieces.
    std::string big(200000, 'x');
    // Varying every seventh byte makes the pieces differ, so a piece hashed twice or out of order
    // would change the digest.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    std::ofstream(path, std::ios::binary) << big;
    EXPECT_EQ(ContentHash::OfFile(path), ContentHash::Of(big));
    std::remove(path.c_str());
    EXPECT_FALSE(ContentHash::OfFile(path));
}

TEST(ContentHash, ValidatesAndNormalizesHexText) {
    EXPECT_TRUE(ContentHash::IsValid("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(ContentHash::IsValid("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_FALSE(ContentHash::IsValid(""));
    EXPECT_FALSE(ContentHash::IsValid("d41d8cd98f00b204e9800998ecf8427"));   // 31
    EXPECT_FALSE(ContentHash::IsValid("d41d8cd98f00b204e9800998ecf8427e0")); // 33
    EXPECT_FALSE(ContentHash::IsValid("g41d8cd98f00b204e9800998ecf8427e"));
    // This has the right length of 32, so the characters alone must get it refused.
    EXPECT_FALSE(ContentHash::IsValid("../d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(ContentHash::Normalize("D41D8CD98F00B204E9800998ECF8427E"), "d41d8cd98f00b204e9800998ecf8427e");
    // Text that is not a valid hash comes back as it was, without being put in lower case.
    EXPECT_EQ(ContentHash::Normalize("XYZ"), "XYZ");
}
