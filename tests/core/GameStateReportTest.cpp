/*
 * Checks the JSON summary of a running game: money, level, experience and the stacks of each
 * inventory. ReportGameState adds its keys to an object the caller passes in, and leaves out the
 * parts whose objects are absent from the scene. The first test runs one frame beforehand, because
 * the cash and the start pantry exist only after loading.
 */
#include "core/GameStateReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

TEST(GameStateReport, WritesTheSessionValuesAndEveryStack) {
    SessionTest t;
    t.Build();
    t.engine.Step(0.016f);
    t.controller->tipJar.addMoney(1, 5);
    t.controller->playerLevel.AddXP(30);
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 12, true));

    nlohmann::json j = {{"scene", "Main"}};
    ReportGameState(j);
    EXPECT_EQ(j["scene"], "Main") << "added to, not replaced";
    EXPECT_EQ(j["cash"], nlohmann::json({{"text", "$500.00"}, {"dollars", 500}, {"cents", 0}}));
    EXPECT_EQ(j["tipJar"], nlohmann::json({{"text", "$1.05"}, {"dollars", 1}, {"cents", 5}}));
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["experience"], 30);
    // Split at the stack limit of 10: the rest first, in slot 1.
    EXPECT_EQ(j["inventories"]["bakery"], nlohmann::json::parse(R"([
        {"hashName": "cookies", "quantity": 2, "slot": 1},
        {"hashName": "cookies", "quantity": 10, "slot": 2}])"));
    // The start pantry of a new game, in the order in which it was given.
    EXPECT_EQ(j["inventories"]["pantry"], nlohmann::json::parse(R"([
        {"hashName": "sugar", "quantity": 36, "slot": 1},
        {"hashName": "eggs", "quantity": 24, "slot": 2}])"));
    // An empty inventory is still reported, as an empty list, which sets it apart from one the
    // scene lacks.
    EXPECT_EQ(j["inventories"]["snacks"], nlohmann::json::array());
}

TEST(GameStateReport, LeavesOutWhatTheSceneDoesNotHave) {
    SessionTest t;
    nlohmann::json empty = nlohmann::json::object();
    // No Build has run yet, so there is neither a controller nor an inventory and the object must
    // stay untouched.
    ReportGameState(empty);
    EXPECT_EQ(empty, nlohmann::json::object());

    t.Build(false); // inventories, no controller
    nlohmann::json j = nlohmann::json::object();
    ReportGameState(j);
    EXPECT_FALSE(j.contains("cash"));
    EXPECT_TRUE(j["inventories"].contains("bakery"));
}
