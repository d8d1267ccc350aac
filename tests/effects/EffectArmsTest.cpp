/*
 * Checks the beam lengths EffectArms computes for line bombs, cross bombs and lasers from a cell
 * and the size of the field. Each case names the cell, the columns and rows, and the expected
 * length for each angle; one loop then compares the arm count and the lengths. Angle 0 points
 * right and 90 points up, with columns counted from the left and rows from the bottom.
 */
#include "effects/EffectArms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kCell = 0.65f;
// A diagonal step crosses one column and one row, so its length is the step count times the square
// root of two.
const float kDiag = std::sqrt(2.0f);

struct ArmCase {
    std::string name;
    BeamArms arms;
    int count;
    // Field angle (degrees) → expected length in field units.
    std::vector<std::pair<float, float>> expected;
};

}  // namespace

// Arms start at the cell's centre, hence the halves. In column 0 of 11 the right arm spans 11 - 0
// - 0.5 = 10.5 cells and the left one 0.5. Upwards one more cell is added: row 2 of 13 gives 13 -
// 2 + 0.5 = 11.5. A diagonal stops at whichever limit comes first, so from column 10, row 12 the
// arm at 135 degrees gets 1.5 from the top and not 10.5 from the left.
TEST(EffectArms, ReachTheFieldEdgesAlongEachLine) {
    // Field of 11 columns and 13 rows.
    const std::vector<ArmCase> cases = {
        {"line left-right at the left edge",
         EffectArms::BoomLine(BRICK_EVENT_TYPE::bomb_left_right, 0, 5, 11, 13),
         2,
         {{0.0f, 10.5f * kCell}, {180.0f, 0.5f * kCell}}},
        {"line up-down",
         EffectArms::BoomLine(BRICK_EVENT_TYPE::bomb_up_down, 4, 2, 11, 13),
         2,
         {{90.0f, 11.5f * kCell}, {270.0f, 2.5f * kCell}}},
        {"any other line event runs up-down",
         EffectArms::BoomLine(BRICK_EVENT_TYPE::bomb, 4, 2, 11, 13),
         2,
         {{90.0f, 11.5f * kCell}, {270.0f, 2.5f * kCell}}},
        {"straight cross",
         EffectArms::BoomCross(true, 3, 4, 11, 13),
         4,
         {{0.0f, 7.5f * kCell}, {90.0f, 9.5f * kCell}, {180.0f, 3.5f * kCell}, {270.0f, 4.5f * kCell}}},
        {"diagonal cross in the bottom-left corner",
         EffectArms::BoomCross(false, 0, 0, 11, 13),
         4,
         {{45.0f, kDiag * 10.5f * kCell},
          {135.0f, kDiag * 0.5f * kCell},
          {225.0f, kDiag * 0.5f * kCell},
          {315.0f, kDiag * 0.5f * kCell}}},
        {"laser left-right",
         EffectArms::Laser(BUFF_TYPE::LASER_LEFTRIGHT, 0, 5, 11, 13),
         2,
         {{0.0f, 10.5f * kCell}, {180.0f, 0.5f * kCell}}},
        {"laser up-down",
         EffectArms::Laser(BUFF_TYPE::LASER_UPDOWN, 4, 2, 11, 13),
         2,
         {{90.0f, 11.5f * kCell}, {270.0f, 2.5f * kCell}}},
        {"laser cross",
         EffectArms::Laser(BUFF_TYPE::LASER_CROSS, 3, 4, 11, 13),
         4,
         {{0.0f, 7.5f * kCell}, {90.0f, 9.5f * kCell}, {180.0f, 3.5f * kCell}, {270.0f, 4.5f * kCell}}},
        {"laser X in the top-right corner",
         EffectArms::Laser(BUFF_TYPE::LASER_X, 10, 12, 11, 13),
         4,
         {{45.0f, kDiag * 0.5f * kCell},
          {135.0f, kDiag * 1.5f * kCell},
          {225.0f, kDiag * 10.5f * kCell},
          {315.0f, kDiag * 0.5f * kCell}}},
        {"a narrow field reaches its own edge",
         EffectArms::BoomLine(BRICK_EVENT_TYPE::bomb_left_right, 2, 0, 4, 5),
         2,
         {{0.0f, 1.5f * kCell}, {180.0f, 2.5f * kCell}}},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.arms.count, c.count);
        // Lengths are looked up by angle, so the order of the arms inside BeamArms does not
        // matter.
        for (const auto& [angle, length] : c.expected) {
            EXPECT_NEAR(c.arms.LengthToward(angle), length, 1e-4f) << "arm toward " << angle << " degrees";
        }
    }
}

// A count of 0 tells the caller that there is no straight beam to draw, for the circle laser as
// well as for types that are no laser.
TEST(EffectArms, NonBeamItemsHaveNoLaser) {
    for (BUFF_TYPE type : {BUFF_TYPE::LASER_CIRCLE, BUFF_TYPE::ADD_BALL_1, BUFF_TYPE::NONE}) {
        EXPECT_EQ(EffectArms::Laser(type, 3, 3, 11, 13).count, 0) << static_cast<int>(type);
    }
}
