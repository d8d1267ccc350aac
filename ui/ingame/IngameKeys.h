/*
 * Holds the translation keys of the HUD labels as compile-time constants, plus one array that
 * lists them together.
 */
#pragma once

#include <array>
#include <string_view>

// Translation keys of the in-game HUD's own labels (the shared ones are in ui/TranslateKeys.h).
namespace IngameKeys {
inline constexpr std::string_view kUndo = "HudUndo";
inline constexpr std::string_view kRetrieve = "HudRetrieve";
inline constexpr std::string_view kSpeedUp = "HudSpeedUp";
inline constexpr std::string_view kDanger = "HudDanger";
inline constexpr std::string_view kRowsComing = "HudRowsComing";
inline constexpr std::string_view kBallShop = "HudBallShop";
inline constexpr std::string_view kGemShop = "HudGemShop";
inline constexpr std::string_view kComingSoon = "HudComingSoon";
inline constexpr std::string_view kUndoNeedGems = "HudUndoNeedGems";

// The array takes its size from this list, but nothing ties the list to the constants above: a new
// key has to be added here by hand, or code that walks kAll will not see it.
inline constexpr auto kAll = std::to_array<std::string_view>(
    {kUndo, kRetrieve, kSpeedUp, kDanger, kRowsComing, kBallShop, kGemShop, kComingSoon, kUndoNeedGems});
}  // namespace IngameKeys
