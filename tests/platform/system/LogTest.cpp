/*
 * Checks that an oversized message is shortened both in the entries kept in memory and in the log
 * file, while one exactly at the limit passes whole.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

using namespace bakery;

// A name of any length quoted in a message once put a line as long as the name in
// the log at every start.
TEST(Log, LinesAreCutToABoundedLengthInMemoryAndInTheFile) {
    bakery::test::TempDir dir;
    const std::string path = (dir.Path() / "bakery.log").string();
    Log::SetEcho(false);
    Log::Clear();
    Log::SetFile(path);
    const std::string huge(5 << 20, 'n');
    const std::string message = "unknown component on '" + huge + "'";
    Log::Error(message);
    Log::Info(std::string(Log::kMaxLineBytes, 'k'));
    Log::SetFile("");

    ASSERT_EQ(Log::Entries().size(), 2u);
    const std::string& cut = Log::Entries()[0].text;
    EXPECT_LT(cut.size(), Log::kMaxLineBytes + 64);
    EXPECT_EQ(cut.rfind("unknown component on 'nnn", 0), 0u) << "the start of the message is kept";
    // The note gives the size of the whole message, not of the part kept: 5 << 20 is 5242880 bytes
    // of name, plus 22 before it and the closing quote, so "(5242903 bytes)".
    EXPECT_NE(cut.find("(" + std::to_string(message.size()) + " bytes)"), std::string::npos)
        << cut.substr(cut.size() - 60);
    EXPECT_EQ(Log::Entries()[1].text.size(), Log::kMaxLineBytes) << "a line at the limit is whole";

    std::ifstream in(path);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    // Two lines of at most the limit, with 200 bytes to spare for what is added around them.
    EXPECT_LT(file.size(), 2 * Log::kMaxLineBytes + 200);
    Log::Clear();
}
