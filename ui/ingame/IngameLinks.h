#pragma once

#include <functional>

// The screens the in-game popups open that belong to other folders (shop, level list, background,
// language, help), installed by their owners at start-up. Each answers whether it showed its
// screen; an empty one (or false) makes the caller show the "coming soon" notice instead.
struct IngameLinks {
    std::function<bool()> openHelp;
    std::function<bool()> openGemShop;
    std::function<bool()> openBackground;
    std::function<bool()> openLevelList;
    std::function<bool()> openLanguage;

    static IngameLinks& Get() {
        static IngameLinks links;
        return links;
    }
};
