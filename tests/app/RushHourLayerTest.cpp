#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::PngPixels;
using bakery::test::TempDir;

namespace {

// A new game's first batch on the shelf, through the free speed-up, then the shop
// floor. The wait for the rush hour starts as the batch lands.
constexpr const char* kFirstBatchOnTheShelf = R"(wait 9
tap Main/TopBar/ToKitchen
tap Main/Kitchen/Ovens/Oven1/Container/Stand/Oven
wait 0.5
tap Main/CookBook/Panel/Ingredients/Content/flour
wait 0.5
tap Main/IngredientShop/Panel/Regular/Buy
wait 0.5
tap Main/CookBook/Panel/Bake
wait 2.2
tap Main/Kitchen/TV/SpeedUp
wait 0.5
tap Main/PopupManager/Panel/ButtonR
wait 1.2
tap Main/PopupManager/Panel/ButtonR
wait 1.2
tap Main/PopupManager/Panel/ButtonR
wait-text 6 Main/Kitchen/Ovens/Oven1/Container/Stand/Oven/Bubble/Time READY!
tap Main/Kitchen/Ovens/Oven1/Container/Stand/Oven/Bubble
wait 0.5
tap Main/FromOvenToBakery/Panel/Move
wait 2.5
tap Main/TopBar/ToBakery
wait 1
)";

struct Box {
    int x0, y0, x1, y1; // 800 x 480 frame pixels, y down
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The banner's place on the shop floor (Main.json: 330 x 50, 28 in from the right, 172 down).
constexpr Box kBanner{442, 172, 772, 222};

PngPixels Frame(const fs::path& file) {
    std::string error;
    auto png = PngPixels::ReadFile(file.string(), &error);
    EXPECT_TRUE(png) << file << ": " << error;
    return png ? *png : PngPixels{};
}

int Brightness(const PngPixels& p, int x, int y) {
    const std::uint8_t* px = &p.Bytes()[(size_t(y) * p.Width() + size_t(x)) * 4];
    return px[0] + px[1] + px[2];
}

} // namespace

// A rush hour that starts while a popup or a screen is open stays behind it: the
// panel keeps every pixel it had before the rush hour, and what shows of the banner
// beside the panel lies under the dimming, darker than once the popup has closed.
TEST(RushHourLayer, ARushHourStartingUnderAnOpenPopupStaysBehindItAndItsDimming) {
    const struct {
        const char* what;
        const char* open;
        const char* close;
        Box panel; // where its picture is opaque: the rect less the frame's soft rim
    } cases[] = {
        {"the menu", "tap Main/TopBar/MoneyBar/Menu\n", "tap Main/Menu/Panel/Close\n", {152, 63, 648, 417}},
        {"the net worth popup",
         "tap Main/TopBar/MoneyBar/NetWorth\n",
         "tap Main/PopupManager/Panel/ButtonR\n",
         {62, 52, 738, 428}},
        {"the settings screen",
         "tap Main/TopBar/MoneyBar/Menu\nwait 0.6\ntap Main/Menu/Panel/Settings\n",
         "tap Main/Settings/Panel/Close\n",
         {112, 20, 688, 460}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("data/config/settings.json", R"({"serverUrl": "http://127.0.0.1:1"})");
        const fs::path& shots = dir.Path();
        const std::string script = std::string(kFirstBatchOnTheShelf) + c.open + "wait 1\n" +
                                   "expect-active Main/Bakery/RushHour off\n" + "screenshot " +
                                   (shots / "before.png").string() + "\nwait 150\n" +
                                   "expect-active Main/Bakery/RushHour on\n" + "screenshot " +
                                   (shots / "during.png").string() + "\n" + c.close + "wait 1.5\n" +
                                   "expect-active Main/Bakery/RushHour on\n" + "screenshot " +
                                   (shots / "after.png").string() + "\n";
        const fs::path file = dir.Write("rush.txt", script);
        const auto run = bakery::test::Bakery("--headless --seed 3 --data-dir " + (dir.Path() / "data").string() +
                                              " --script " + file.string());
        ASSERT_EQ(run.code, 0) << run.output;
        const PngPixels before = Frame(shots / "before.png"), during = Frame(shots / "during.png"),
                        after = Frame(shots / "after.png");
        ASSERT_EQ(during.Width(), 800u);
        int panelChanged = 0, besideShown = 0;
        long long besideDuring = 0, besideAfter = 0;
        for (int y = kBanner.y0; y < kBanner.y1; ++y)
            for (int x = kBanner.x0; x < kBanner.x1; ++x) {
                const bool changed = Brightness(before, x, y) != Brightness(during, x, y);
                if (c.panel.Holds(x, y)) {
                    panelChanged += changed;
                    continue;
                }
                besideShown += changed;
                besideDuring += Brightness(during, x, y);
                besideAfter += Brightness(after, x, y);
            }
        EXPECT_EQ(panelChanged, 0) << "the banner shows through the panel";
        EXPECT_GT(besideShown, 100) << "no banner beside the panel: the rush hour did not show";
        EXPECT_LT(besideDuring * 10, besideAfter * 8) << "the banner is not under the dimming";
    }
}
