/*
 * Checks the statistics screen and its bar charts against sales made through the real receipt.
 * BooksSession adds the screen to the counter session; its Sell serves one customer and returns
 * the charged total, from which the tests build the texts they expect. The books are filled first
 * and the screen opened afterwards, and one frame is run before the charts are read. The last test
 * checks the charts' number helpers on their own.
 */
#include "ui/StatisticsScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "core/Statistics.h"
#include "ui/BarChart.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A label that has been destroyed reads as "<gone>", so a chart holding on to old labels shows up
// in the comparison instead of crashing the test.
std::vector<std::string> Texts(const std::vector<Ref<Label>>& labels) {
    std::vector<std::string> out;
    for (const auto& l : labels) out.push_back(l.Get() ? l->GetText() : "<gone>");
    return out;
}

// The counter of the sales tests with the shipped statistics screen beside it.
struct BooksSession : CounterSession {
    StatisticsScreen* screen = nullptr;
    void OpenBooks() {
        Open();
        // Keeps arriving customers out of the books, so the counts below come from Sell alone.
        NoArrivals();
        screen = Place("StatisticsScreen")->GetComponent<StatisticsScreen>();
    }
    // One customer served through the receipt; what the receipt charged.
    int64_t Sell(const std::vector<std::pair<std::string, int>>& lines, const Money& tip) {
        // Puts exactly the ordered amounts in stock first, because the receipt is filled from the
        // bakery's inventory.
        for (const auto& [hash, n] : lines) bakeryInv->Add(AnyItem(hash), n, true);
        Customer* c = Waiting(lines);
        c->tip = tip;
        Accept(c);
        for (const auto& line : lines) receipt->BakeryItemSelected(Stack(bakeryInv, line.first));
        // The order is ready once every line has been picked, and only then is it completed.
        EXPECT_TRUE(receipt->OrderReady);
        receipt->CompleteOrder();
        engine.RunFor(3); // the parting popup and the receipt go
        // Read after the receipt has closed, so the total has to outlast the closing.
        return receipt->moneyTotal.TotalCents();
    }
    BarChart* Chart(const char* card) const {
        return screen->GetGameObject()->Find(std::string("Screen/Panel/") + card + "/Chart")->GetComponent<BarChart>();
    }
};

} // namespace

// Two game days of selling: the screen's bars, names and words show exactly the books.
TEST(StatisticsScreen, ShowsTheDaysOfBakingAndSelling) {
    BooksSession t;
    t.OpenBooks();
    const int64_t first = t.Sell({{"cookies", 4}, {"loaf", 1}}, Money(1, 0));
    Statistics::RecordBatch("cookies");
    // A full day's seconds at once move the books to day 2. The batch recorded just before stays
    // with day 1, which is why today's figures show none baked.
    Statistics::Tick(Statistics::DAY_SECONDS);
    const int64_t second = t.Sell({{"cookies", 10}}, Money(0, 50));
    const int64_t third = t.Sell({{"loaf", 2}}, Money(0, 0));
    ASSERT_GT(first, 0);

    t.screen->ButtonOpen();
    t.engine.Step(1.0f / 60);
    ASSERT_TRUE(t.screen->screen->ActiveInHierarchy());

    BarChart* revenue = t.Chart("Revenue");
    EXPECT_EQ(Texts(revenue->NameLabels()), (std::vector<std::string>{"Day 1", "Day 2"}));
    EXPECT_EQ(Texts(revenue->ValueLabels()),
              (std::vector<std::string>{Money::CentsString(first, false), Money::CentsString(second + third, false)}));
    // BarLength takes the bar's row and then its series, and gives a share of the plot, so 1 is
    // the most it may reach.
    EXPECT_GT(revenue->BarLength(1, 0), revenue->BarLength(0, 0));
    EXPECT_LE(revenue->BarLength(1, 0), 1.0f);
    EXPECT_EQ(Texts(revenue->TickLabels()).front(), "$0");

    BarChart* sellers = t.Chart("BestSellers");
    // Best sellers are summed over both days and sorted by amount: 4 + 10 = 14 cookies, 1 + 2 = 3
    // loaves.
    EXPECT_EQ(Texts(sellers->NameLabels()), (std::vector<std::string>{"Cookies", "Loaf"}));
    EXPECT_EQ(Texts(sellers->ValueLabels()), (std::vector<std::string>{"14 sold", "3 sold"}));

    BarChart* customers = t.Chart("Customers");
    // Served and lost per day; a day without a lost customer has no "lost" bar to label.
    EXPECT_EQ(Texts(customers->ValueLabels()), (std::vector<std::string>{"1", "2"}));
    // Series 1 is the lost customers; row 0 is day 1.
    EXPECT_EQ(customers->BarLength(0, 1), 0.0f);

    EXPECT_EQ(LabelAt(t.screen->GetGameObject(), "Screen/Panel/TodayTitle")->GetText(), "Today, day 2");
    // Only day 2 counts here: 10 cookies and 2 loaves make 12 units for 2 customers, and the tip
    // of the first day is left out.
    const std::string today = LabelAt(t.screen->GetGameObject(), "Screen/Panel/Today/Figures")->GetText();
    EXPECT_EQ(today, "Revenue " + Money::CentsString(second + third, true) +
                         "\nIngredients bought $0.00\nTips $0.50\nBatches baked 0\nUnits sold 12\nCustomers served 2"
                         "\nCustomers lost 0");

    // Opened again, the screen draws anew: nothing doubles.
    t.screen->ButtonClose();
    // Closing takes some time, so the screen counts as hidden only after a while.
    t.engine.RunFor(1);
    EXPECT_FALSE(t.screen->screen->ActiveInHierarchy());
    t.screen->ButtonOpen();
    t.engine.Step(1.0f / 60);
    // The chart component is the same one as before the screen was closed; only its drawing is
    // replaced.
    EXPECT_EQ(revenue->NameLabels().size(), 2u);
    EXPECT_EQ(revenue->GetGameObject()->ChildCount(), 1u) << "one drawing, the old one gone";
}

TEST(StatisticsScreen, ANewGameSaysThereIsNothingYet) {
    BooksSession t;
    t.OpenBooks();
    t.screen->ButtonOpen();
    t.engine.Step(1.0f / 60);
    BarChart* revenue = t.Chart("Revenue");
    // The running day has its name even without sales, so an empty chart is told by its missing
    // values and not by missing names.
    EXPECT_EQ(Texts(revenue->NameLabels()), (std::vector<std::string>{"Day 1"}));
    EXPECT_TRUE(revenue->ValueLabels().empty());
    EXPECT_EQ(LabelAt(revenue->GetGameObject(), "Plot/Empty")->GetText(), "No sales yet");
    EXPECT_TRUE(t.Chart("BestSellers")->NameLabels().empty());
    // The message stands alone: no axis or grid runs through it.
    for (const char* card : {"Revenue", "BestSellers", "Customers"}) {
        const GameObject* plot = t.Chart(card)->GetGameObject()->Find("Plot");
        // Without the plot the checks below would have nothing to search, so the test stops here.
        ASSERT_NE(plot, nullptr) << card;
        EXPECT_NE(plot->Find("Empty"), nullptr) << card;
        EXPECT_EQ(plot->Find("AxisValue"), nullptr) << card;
        EXPECT_EQ(plot->Find("Grid1"), nullptr) << card;
        EXPECT_EQ(plot->Find("Tick0"), nullptr) << card;
    }
}

TEST(BarChart, GridStepsAndTickTexts) {
    // The maximum is divided by the number of ticks and raised to a round step: 130.22 / 4 is
    // about 32.6 and becomes 50, 7 / 4 = 1.75 becomes 2. A maximum of zero or less gives 1, so the
    // grid never gets a step of zero.
    const struct {
        double max;
        int ticks;
        double step;
    } steps[] = {{1, 4, 0.25}, {7, 4, 2}, {10, 4, 2.5}, {130.22, 4, 50}, {83, 2, 50}, {0, 4, 1}, {-3, 4, 1}};
    for (const auto& c : steps) EXPECT_DOUBLE_EQ(BarChart::NiceStep(c.max, c.ticks), c.step) << c.max;
    const struct {
        double value;
        const char* prefix;
        const char* text;
    } texts[] = {{0, "$", "$0"}, {150, "$", "$150"}, {2.5, "", "2.5"}, {0.25, "", "0.25"}, {12.0000001, "", "12"}};
    // Whole numbers lose their decimals, and a tiny rounding remainder is dropped as well, so
    // 12.0000001 reads "12".
    for (const auto& c : texts) EXPECT_EQ(BarChart::TickText(c.value, c.prefix), c.text) << c.value;
}
