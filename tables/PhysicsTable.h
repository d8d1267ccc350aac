#pragma once

#include <string_view>

// The game's physics table ("Settings/physics"): the layers balls, bricks, walls and the floor
// live on, which of them touch, the physics step, and the launch speed of a ball. The engine gets
// the layers and the step; the ball speed stays here.
class PhysicsTable {
public:
    static constexpr std::string_view kResource = "Settings/physics";
    // Launch speed used when the table has none or a bad one, world units per second.
    static constexpr float kDefaultBallSpeed = 16.0f;

    // Hands the engine this table (built-in copy and resource path) so it loads on first use.
    static void Register();
    // Registers, then loads the project file; false (built-in in place, logged) when it is missing
    // or damaged.
    static bool Load();
    // `origin` names the source in log lines.
    static bool LoadFromText(std::string_view text, std::string_view origin);
    // Registers and installs the built-in table (what tests start from).
    static void UseDefaults();

    // World units per second; loads the table on first use.
    static float BallSpeed();
    // The built-in copy, kept in step with assets/Settings/physics.json.
    static std::string_view BuiltIn();
};
