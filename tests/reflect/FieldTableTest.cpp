/*
 * Checks how plain structs are read from JSON, written back and copied through a table of named
 * members that each struct fills in DescribeFields. Enemy holds a list of Reward and Boss builds
 * on Enemy, so one call passes through numbers, enum names, vectors, nested objects and base
 * fields. ReadContext carries the file name and adds each problem to a shared ContentErrors, which
 * the tests compare as text.
 */
#include <gtest/gtest.h>

#include "engine/reflect/FieldTable.h"

namespace {

enum class Mood { Calm, Angry };

}  // namespace

// These names are the JSON form of the enum in both directions: "Angry" reads as Mood::Angry and
// Mood::Calm is written as "Calm".
WC_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"});

namespace {

struct Reward {
    int money = 5;
    std::string label = "coin";
    static void DescribeFields(engine::FieldTable<Reward>& f) {
        f.Field("money", &Reward::money).Field("label", &Reward::label);
    }
};

struct Enemy {
    int health = 100;
    float speed = 2.5f;
    bool boss = false;
    Mood mood = Mood::Calm;
    engine::Vec3 spawn{1, 2, 3};
    engine::Color tint{1, 0, 0, 1};
    std::vector<int> waves;
    std::vector<Reward> rewards;
    static void DescribeFields(engine::FieldTable<Enemy>& f) {
        f.Field("health", &Enemy::health)
            .Field("speed", &Enemy::speed)
            .Field("boss", &Enemy::boss)
            .Field("mood", &Enemy::mood)
            .Field("spawn", &Enemy::spawn)
            .Field("tint", &Enemy::tint)
            .Field("waves", &Enemy::waves)
            .Field("rewards", &Enemy::rewards);
    }
};

struct Boss : Enemy {
    int phases = 2;
    static void DescribeFields(engine::FieldTable<Boss>& f) {
        // Base brings in the fields of Enemy, so a Boss becomes one flat JSON object with health
        // and phases side by side.
        f.Base<Enemy>().Field("phases", &Boss::phases);
    }
};

}  // namespace

TEST(FieldTable, ReadsGivenFieldsAndKeepsDefaults) {
    engine::ContentErrors errors;
    engine::ReadContext ctx("content/records/enemy.json", errors);
    Enemy e;
    // The gaps are deliberate: speed is absent and keeps 2.5, tint has three channels and gets
    // alpha 1, and the empty second reward keeps its label "coin".
    const auto j = nlohmann::json::parse(
        R"({"health": 30, "mood": "Angry", "tint": [0, 0.5, 1], "rewards": [{"money": 7}, {}], "waves": [1, 2]})");
    ASSERT_TRUE(engine::FieldsOf<Enemy>().ReadObject(&e, j, ctx)) << errors.Messages()[0];
    EXPECT_EQ(e.health, 30);
    EXPECT_FLOAT_EQ(e.speed, 2.5f);
    EXPECT_EQ(e.mood, Mood::Angry);
    EXPECT_EQ(e.tint, (engine::Color{0, 0.5f, 1, 1}));
    ASSERT_EQ(e.rewards.size(), 2u);
    EXPECT_EQ(e.rewards[0].money, 7);
    EXPECT_EQ(e.rewards[1].label, "coin");
    EXPECT_EQ(e.waves, (std::vector<int>{1, 2}));
    // The default belongs to the type, not to the object just read: it is still 100 although
    // e.health is now 30.
    EXPECT_EQ(engine::FieldsOf<Enemy>().Find("health")->defaultValue, 100);
}

TEST(FieldTable, EveryBadValueIsReportedWithFileAndPath) {
    engine::ContentErrors errors;
    engine::ReadContext ctx("content/levels/level03.json", errors);
    Enemy e;
    const auto j = nlohmann::json::parse(
        R"({"health": "ten", "speed": true, "mood": "Sleepy", "spawn": [1, 2], "tint": [2, 0, 0],
            "rewards": [{"money": 1.5}], "armour": 3, "waves": [1, 99999999999]})");
    EXPECT_FALSE(engine::FieldsOf<Enemy>().ReadObject(&e, j, ctx));
    // The comparison is exact, order included. Messages stand in alphabetical order of their keys,
    // so armour comes first although the text has it near the end. 99999999999 is a whole number
    // but does not fit an int, hence its own message.
    const std::vector<std::string> expected = {
        "content/levels/level03.json: /armour: unknown field \"armour\"",
        "content/levels/level03.json: /health: expected an integer, got \"ten\"",
        "content/levels/level03.json: /mood: expected one of Calm, Angry, got \"Sleepy\"",
        "content/levels/level03.json: /rewards/0/money: expected an integer, got 1.5",
        "content/levels/level03.json: /spawn: expected an array of 3 numbers, got an array of 2",
        "content/levels/level03.json: /speed: expected a number, got true",
        "content/levels/level03.json: /tint: expected a colour [r, g, b, a] with channels 0 to 1, got an "
        "array of 3",
        "content/levels/level03.json: /waves/1: integer 99999999999 is out of range",
    };
    EXPECT_EQ(errors.Messages(), expected);
    EXPECT_EQ(e.spawn, (engine::Vec3{1, 2, 3}));  // a bad value leaves the field as it was
}

TEST(FieldTable, BaseFieldsWriteAndCopy) {
    Boss b;
    b.health = 7;
    b.phases = 4;
    b.rewards = {{9, "gem"}};
    const auto j = engine::FieldsOf<Boss>().WriteObject(&b);
    EXPECT_EQ(j["health"], 7);
    EXPECT_EQ(j["phases"], 4);
    EXPECT_EQ(j["mood"], "Calm");

    Boss copy;
    engine::CopyContext plain;
    engine::FieldsOf<Boss>().CopyObject(&copy, &b, plain);
    EXPECT_EQ(copy.health, 7);
    EXPECT_EQ(copy.rewards[0].label, "gem");

    Boss round;
    engine::ContentErrors errors;
    engine::ReadContext ctx("x.json", errors);
    ASSERT_TRUE(engine::FieldsOf<Boss>().ReadObject(&round, j, ctx));
    // Comparing the written JSON covers every described field, the base ones included, without
    // needing an equality operator on the structs.
    EXPECT_EQ(engine::FieldsOf<Boss>().WriteObject(&round), j);
}
