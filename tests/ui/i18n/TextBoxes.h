#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace text_boxes {

// A box a translated text is shown in on the 750 × 1624 reference canvas, with the label's font
// sizes (canvas units). Every label in such a box is marked to fit.
struct Box {
    const char* name;
    engine::Vector2 size;
    float fontSize;
    float minFontSize;
    bool bold;
};

inline constexpr Box kButton{"button label 240x100", {240, 100}, 36, 22, true};
inline constexpr Box kWideButton{"wide button label 420x90", {420, 90}, 36, 22, true};
inline constexpr Box kTitle{"popup title 480x80", {480, 80}, 40, 26, true};
inline constexpr Box kRowLine{"row explanation 440x64", {440, 64}, 24, 18, false};
inline constexpr Box kMessage{"popup message 540x260", {540, 260}, 30, 22, false};
inline constexpr Box kHelp{"help page 600x400", {600, 400}, 28, 22, false};

inline bool KeyIn(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

// Where the game shows a key; a key not named here is taken as a popup message.
inline const Box& BoxFor(std::string_view key) {
    if (key.starts_with("HelpText")) {
        return kHelp;
    }
    if (key == "Normal341") {
        return kWideButton;  // the privacy-policy button of the terms scene
    }
    if (key.starts_with("HelpTitle") || key.starts_with("ItemName") || key.starts_with("StartItemName") ||
        KeyIn(key, {"Normal23", "Normal25", "Normal79", "Normal85", "Normal99", "Normal156", "Normal229",
                    "Normal282", "Normal283", "Normal284", "Normal285", "Normal305", "Normal342", "Normal344",
                    "Normal348"})) {
        return kTitle;
    }
    if (KeyIn(key, {"Normal04",  "Normal05",  "Normal07",  "Normal09",  "Normal11",  "Normal12",
                    "Normal20",  "Normal39",  "Normal54",  "Normal56",  "Normal68",  "Normal69",
                    "Normal70",  "Normal73",  "Normal75",  "Normal84",  "Normal116", "Normal163",
                    "Normal188", "Normal190", "Normal267", "Normal277", "Normal345", "Normal346",
                    "Endless01", "Endless02", "Endless05", "Endless06", "Endless07"})) {
        return kButton;
    }
    if (KeyIn(key, {"Normal333", "Normal334", "Normal335", "Normal336", "Normal337", "Normal338", "Normal339",
                    "Normal340", "Normal351", "Endless03", "Endless04"})) {
        return kRowLine;
    }
    return kMessage;
}

}  // namespace text_boxes
