#pragma once

#include "scenes/SceneBase.h"

#include "round/RoundHooks.h"
#include "ui/UIManager.h"

#include <functional>

namespace engine {
class SceneTree;
}

// The game scene's screen part, on the root the round's scene builder makes: when shown it asks
// for the normal banner (ads are removed, so nothing shows), starts the music and registers with
// the UI manager; the back key with no popup open opens the pause popup.
class SceneGameUI : public SceneBase {
public:
    // Opens the pause popup; the in-game UI binds it (BindPausePopup). Empty: the key is ignored.
    static inline std::function<void()> openPausePopup;
    template <class T>
    static void BindPausePopup() {
        openPausePopup = [] {
            if (UIManager* ui = UIManager::Instance()) {
                ui->OpenPopup<T>(0.9f, true, true);
            }
        };
    }

    // Registers "SceneGame": the round's scene with this view on its root, its round given `hooks`.
    // Safe to call more than once.
    static void Register(RoundHooks hooks = RoundHooks::WithServices());
    // Adds the view to the game scene just built in `tree` (a root of its own when there is none).
    static SceneGameUI* Attach(engine::SceneTree& tree);

    void OnEnable() override;
    void AndroidBackKey() override;
};
