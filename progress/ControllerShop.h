#pragma once

#include "data/DataRecords.h"

#include "engine/core/Event.h"

namespace Controller {

// Ball skins: every ball is owned, exactly one is in use.
struct Shop {
    // Fired after the selected ball changes; ball views swap their sprite and radius.
    static inline engine::Event m_eventChangeBall;
    // Fired when the unlock check made at least one ball owned.
    static inline engine::Event m_eventChangeNewBallAlert;

    // Start pass: unlock check, then the selected-ball repair.
    static void Init();
    // Every ball becomes owned (GET).
    static void CheckOpenBall();
    // Keeps only the first selected ball in table order; with none, selects the first owned one.
    static void CheckGetAndSelect();
    // Selects the ball with that index (an unknown index changes nothing).
    static void SelectBall(int index);
};

// Play-field backgrounds opened by level clears.
struct Background {
    // Fired after backgrounds opened or the selected background changed.
    static inline engine::Event m_eventChangeBackground;

    // Opens, in table order, every closed background whose openLevel <= level and queues it in
    // Data::Background::listOpenBG to be announced.
    static void CheckOpenBG(int level);
    // Selects an open background; a closed one is ignored.
    static void ChangeBG(const BackgroundData& bg);
};

}  // namespace Controller
