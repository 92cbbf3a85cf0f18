/*
 * Takes a save through the program's export and import options and compares the contents row by
 * row. The order matters: the save is exported, then changed behind the program's back, so that a
 * refused import and a successful one leave different rows. Half of the export serves as the
 * damaged file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ProgramRun.h"
#include "support/StoreRows.h"
#include "support/TempDir.h"

using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// Writes one entry straight into the store while no program runs on it. The key goes into the SQL
// as it is, so it must not contain a quote.
void Set(const fs::path& file, const std::string& key, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', 0, " + std::to_string(value) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(SaveTransfer, AnExportedSaveComesBackExactlyAndADamagedFileChangesNothing) {
    TempDir dir;
    const std::string data = " --data-dir '" + dir.Path().string() + "'";
    const fs::path save = dir.Path() / "save.sqlite";
    ASSERT_EQ(Bakery("--headless --seconds 9" + data).code, 0);

    // The name contains a space, which is why the paths on these command lines stand in quotes.
    const fs::path exported = dir.Path() / "away" / "my bakery.sqlite";
    const ProgramRun out = Bakery("--export-save '" + exported.string() + "'" + data);
    ASSERT_EQ(out.code, 0) << out.output;
    EXPECT_NE(out.output.find("save exported to " + exported.string()), std::string::npos) << out.output;
    const std::string atExport = StoreRows(exported.string());
    ASSERT_NE(atExport.find("PlayerNewGame|0|integer|31\n"), std::string::npos) << atExport;

    // From here on the live save differs from the export; without that, the later comparisons
    // could not tell an import from doing nothing.
    Set(save, "PlayerMoneyDollars", 98765);
    const std::string later = StoreRows(save.string());
    ASSERT_NE(later, atExport);

    // Half a save: refused with the reason, the store exactly as it was.
    const fs::path broken = dir.Path() / "broken.sqlite";
    {
        std::ifstream in(exported, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const ProgramRun refused = Bakery("--import-save '" + broken.string() + "'" + data);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find(broken.string() + " refused: The file is damaged. Nothing was changed."),
              std::string::npos)
        << refused.output;
    // Rows are compared, not only the message, to prove that the refusal really left the store
    // alone.
    EXPECT_EQ(StoreRows(save.string()), later);

    const ProgramRun in = Bakery("--import-save '" + exported.string() + "'" + data);
    ASSERT_EQ(in.code, 0) << in.output;
    // Equality with the rows at export also means that the 98765 dollars written in between are
    // gone.
    EXPECT_EQ(StoreRows(save.string()), atExport);
    EXPECT_EQ(StoreRows(exported.string()), atExport) << "the imported file is only read";
}

} // namespace
