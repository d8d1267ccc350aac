#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsLayers.h"
#include "tables/PhysicsTable.h"

#include <gtest/gtest.h>

#include <vector>

using engine::PhysicsLayers;

TEST(PhysicsTable, ProjectFileMatchesTheBuiltInTable) {
    engine::Resources::UseDefaultRoots();
    ASSERT_TRUE(PhysicsTable::Load());
    const engine::PhysicsSettings fromFile = PhysicsLayers::Settings();
    const float speedFromFile = PhysicsTable::BallSpeed();
    std::vector<engine::LayerMask> masks;
    for (int k = 0; k < PhysicsLayers::kMaxLayers; ++k) {
        masks.push_back(PhysicsLayers::CollisionMask(k));
    }
    EXPECT_FLOAT_EQ(fromFile.fixedDeltaTime, 0.02f);
    EXPECT_GT(speedFromFile, 0.0f);
    EXPECT_LE(speedFromFile * 2.0f, PhysicsLayers::MaxSpeed());  // a doubled ball is not clamped

    PhysicsTable::UseDefaults();
    EXPECT_EQ(PhysicsLayers::Settings().layers, fromFile.layers);
    EXPECT_FLOAT_EQ(PhysicsTable::BallSpeed(), speedFromFile);
    for (int k = 0; k < PhysicsLayers::kMaxLayers; ++k) {
        EXPECT_EQ(PhysicsLayers::CollisionMask(k), masks[static_cast<std::size_t>(k)]) << k;
    }
    // Balls never meet balls, and meet everything else.
    const int ball = PhysicsLayers::NameToLayer("ball");
    const int splash = PhysicsLayers::NameToLayer("ballSplash");
    EXPECT_FALSE(PhysicsLayers::GetCollision(ball, splash));
    EXPECT_TRUE(PhysicsLayers::GetCollision(ball, PhysicsLayers::NameToLayer("end")));
}

TEST(PhysicsTable, BadBallSpeedsAreLoggedAndRepaired) {
    struct Case {
        const char* text;
        const char* log;
        float speed;
    };
    const Case cases[] = {
        {R"({"layers": ["Default", "ball"], "ballSpeed": "fast"})", "", 16.0f},  // not a number: default kept
        {R"({"layers": ["Default", "ball"], "ballSpeed": -3})", "ballSpeed must be positive", 16.0f},
        {R"({"layers": ["Default", "ball"], "ballSpeed": 60})", "more than 2 units per step", 60.0f},
        {R"({"layers": ["Default", "ball"], "ballSpeed": 20})", "", 20.0f},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_TRUE(PhysicsTable::LoadFromText(c.text, "test table")) << c.text;
        EXPECT_FLOAT_EQ(PhysicsTable::BallSpeed(), c.speed) << c.text;
        if (*c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.text;
        } else {
            EXPECT_FALSE(log.Contains("ballSpeed")) << c.text;
        }
    }
    engine::LogCapture log;
    EXPECT_FALSE(PhysicsTable::LoadFromText("{ not json", "test table"));
    EXPECT_EQ(PhysicsLayers::NameToLayer("ballSplash"), 2);  // the game's built-in layers in place
    EXPECT_FLOAT_EQ(PhysicsTable::BallSpeed(), PhysicsTable::kDefaultBallSpeed);
    PhysicsTable::UseDefaults();
}
