/*
 * Checks text measurement, rich text parsing and the particle pool of the UI widgets. The text and
 * particle tests attach a behaviour to a rect node under the canvas of a UiWorld and read results
 * from it, while the parser test needs no world at all. The particle test also changes the global
 * time scale, so it sets it back to 1 before it goes on.
 */
#include "tests/engine/ui/UiTestKit.h"

#include "engine/time/Time.h"
#include "engine/ui/Particles.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiWorld;

TEST(UiText, PreferredSizeGrowsWithTheTextAndIgnoresTags) {
    UiWorld ui;
    Node* n = CreateRectNode(ui.canvasNode, "Label", {}, {200, 50});
    auto* t = n->AddBehaviour<Text>();
    EXPECT_EQ(t->PreferredSize(), (Vector2{}));
    t->SetText("Level");
    Vector2 one = t->PreferredSize();
    EXPECT_GT(one.x, 0);
    EXPECT_GT(one.y, 0);
    t->SetText("Level 1000");
    EXPECT_GT(t->preferredWidth(), one.x);

    // Tags take no room; a second line adds a line of height.
    t->SetText("<color=#E9CB23>Level</color>");
    EXPECT_NEAR(t->preferredWidth(), one.x, 1.0f);
    t->SetText("<color=#E9CB23>Level</color>\nLevel");
    EXPECT_GT(t->PreferredSize().y, one.y * 1.5f);

    // Wrapped at the rect's width, a long text is taller than one line.
    t->SetText("Level Level Level Level Level Level Level Level");
    EXPECT_GT(t->preferredWidth(), 200);
    // The rect is 200 wide and the text wider, so the height must pass 1.5 lines, a limit between
    // one line and two.
    EXPECT_GT(t->preferredHeight(), one.y * 1.5f);
}

TEST(UiText, RichTextRunsCarryColourAndBold) {
    std::vector<std::vector<TextRun>> lines;
    ASSERT_TRUE(ParseRichText("<color=#E9CB23>Gems</color>\nget <b>more</b> <i>x</i>", lines));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].text, "Gems");
    EXPECT_TRUE(lines[0][0].hasColor);
    EXPECT_NEAR(lines[0][0].color.r, 0xE9 / 255.0f, 1e-6);
    ASSERT_EQ(lines[1].size(), 3u);
    EXPECT_EQ(lines[1][0].text, "get ");
    EXPECT_TRUE(lines[1][1].bold);
    EXPECT_EQ(lines[1][2].text, " <i>x</i>");  // unknown tags stay as text
    // With no known tag the parser returns false and also clears the two lines left from the call
    // above.
    EXPECT_FALSE(ParseRichText("1 < 2 and <3", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(UiParticles, BurstFillsAFixedPoolAndRunsWhilePaused) {
    UiWorld ui;
    Node* n = CreateRectNode(ui.canvasNode, "Sparkle", {}, {10, 10});
    auto* p = n->AddBehaviour<Particles>();  // plays on enable with the defaults
    p->Stop(true);
    p->settings.maxParticles = 8;
    p->settings.burst = 20;
    p->settings.rate = 0;
    p->settings.loop = false;
    p->settings.duration = 0.5f;
    p->settings.lifetimeMin = p->settings.lifetimeMax = 1.0f;
    p->Play();
    // The pool caps the burst: 20 asked for, 8 made.
    EXPECT_EQ(p->aliveCount(), 8);

    Time::SetTimeScale(0.0f);
    // At 60 steps a second, 30 steps use up the 0.5 s duration while the 1 s particles live on.
    ui.world.Step(30);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->aliveCount(), 8);
    ui.world.Step(31);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    Time::SetTimeScale(1.0f);

    // A steady rate on game time.
    p->settings.useUnscaledTime = false;
    p->settings.burst = 0;
    p->settings.rate = 4;
    p->settings.duration = 10;
    p->Play();
    // 4 a second for 0.6 s gives 2.4, so two whole particles.
    p->Simulate(0.6f);
    EXPECT_EQ(p->aliveCount(), 2);
}
