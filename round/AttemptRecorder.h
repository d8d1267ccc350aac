#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "tables/TableEnums.h"

#include <filesystem>
#include <string>

// Writes every attempt played as a scenario script of `plinkora sim`, appended to one file (one
// JSON object per line), so a play can be replayed to the same end. Each attempt starts the
// game's random source afresh from a seed it writes down ("roundSeed"), because what the screens
// before it drew cannot be replayed. The round reports its releases and commands here.
class AttemptRecorder {
public:
    // The recorder in use, or null (nothing is recorded).
    static AttemptRecorder* Active();
    // Starts recording to `path` (appended to); false, with `error`, when it cannot be written.
    static bool Start(const std::filesystem::path& path, std::string& error);
    // Writes the attempt in play, if any shot was made, and stops.
    static void Stop();

    // The angle, in degrees above the horizontal, whose shootAngle gives exactly the direction
    // the ball manager takes for `release` from `start`; false when no float angle does.
    static bool ExactAngle(engine::Vector3 start, engine::Vector3 release, float& degrees);

    void OnShot(engine::Vector3 start, engine::Vector3 release);
    void OnRetrieve();
    void OnUndo(int price);
    void OnItem(ITEM_TYPE type);
    void OnSplash();
    // "gems", "ad", "decline"; a gem continue passes the balance it was paid from.
    void OnContinue(const char* choice, int balance);
    // The result opened: the attempt is complete and written.
    void OnEnd();

    ~AttemptRecorder();

private:
    AttemptRecorder() = default;
    void OnInitData();
    void Add(const std::string& action);
    void ArmLastShot(const std::string& actions);
    void Flush();

    std::filesystem::path m_path;
    engine::Event::Token m_initToken = 0;
    bool m_inAttempt = false;
    int m_level = 0;
    unsigned m_seed = 0;
    double m_shotTime = 0.0;
    int m_shots = 0;
    std::string m_actions;
    std::size_t m_lastShotAt = std::string::npos;  // where the last release starts in m_actions
};
