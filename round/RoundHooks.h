#pragma once

#include "tables/TableEnums.h"

#include <functional>
#include <string>

// What the round reaches in the layers built after it: progress and gems, items, the tutorial
// flag, sound, music, analytics, and what follows a closed result. Every hook may be empty: an
// empty one is skipped (a query then answers as noted). Defaults() wires the progression layer
// and the UI sound hook; the scene builder hands them in with the round's bindings.
struct RoundHooks {
    // Progress: record the clear of Data::Ingame::level (stars, unlocks, save).
    std::function<void()> clearLevel;
    // The level's rewarded splash offer.
    std::function<void(bool isEnable)> setEnableAdsSplash;
    // Gem balance += gem (negative spends).
    std::function<void(int gem)> addGem;
    // Gem balance; empty answers 0.
    std::function<int()> gemBalance;
    // Takes `count` of an in-game item from the inventory.
    std::function<void(ITEM_TYPE type, int count)> useItem;
    // The once-per-installation splash tutorial flag; empty reads as already shown.
    std::function<bool()> isShowSplashTutorial;
    std::function<void()> setShowSplashTutorial;

    // Music: paused (PlayBGM(NONE)); its volume, 0..1. Effect sounds come with the round's
    // bindings.
    std::function<void()> stopBGM;
    std::function<void(float volume)> changeBGMVolume;

    // The result closed and the field is released: start the next attempt of Data::Ingame::level
    // (already moved on for "next"). Default: rebuild the attempt and load the game scene again.
    std::function<void()> startNextAttempt;

    // Progression, gems and items; no music.
    static RoundHooks Defaults();
    // Defaults() plus the sound manager's music (the played game). Effect sounds and analytics
    // come with the round's bindings.
    static RoundHooks WithServices();
    // The saved gem balance, as Defaults().gemBalance answers it.
    static int SavedGemBalance();
};
