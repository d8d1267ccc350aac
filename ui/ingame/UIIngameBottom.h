#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

class GameManager;
class UIIngameItem;

// The bottom bar. While the round waits for a shot (the ready group): one button per in-game
// item, the splash gauge and the splash button. While balls fly (the shot group): undo, for 100
// gems, and retrieve.
class UIIngameBottom : public engine::Behaviour {
public:
    static constexpr const char* kName = "UIIngameBottom";
    static constexpr float kBarHeight = 190.0f;
    static constexpr int kUndoPrice = 100;
    static constexpr float kShowTime = 0.2f;  // the groups' entrance, seconds

    float m_maxSplashGauge = 265.0f;

    engine::Ref<GameManager> m_gameManager;
    engine::Ref<engine::ui::CanvasGroup> m_groupReady;
    engine::Ref<engine::ui::CanvasGroup> m_groupShot;
    std::vector<engine::Ref<UIIngameItem>> m_items;
    engine::Ref<engine::ui::RectTransform> m_gaugeSplash;
    engine::Ref<engine::Node> m_objSplashReady;
    engine::Ref<engine::Node> m_objSplashAd;
    engine::Ref<engine::ui::Text> m_textSplash;
    engine::Ref<engine::ui::Text> m_textUndo;
    engine::Ref<engine::ui::Text> m_textUndoPrice;
    engine::Ref<engine::ui::Text> m_textRetrieve;
    engine::Ref<engine::ui::Button> m_btnSplash;
    engine::Ref<engine::ui::Button> m_btnUndo;
    engine::Ref<engine::ui::Button> m_btnRetrieve;

    static UIIngameBottom* Build(engine::Node* parent, GameManager* gameManager);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ChangeGameState();
    void ChangeSplash();
    void ChangeAdsSplash();
    void ChangeLanguage();
    void OnClickSplash();
    void OnClickRestoreStage();
    void OnClickRetrieve();

    static bool IsReadyState();
    static bool IsShotState();

private:
    // R retrieve, U undo, S splash, 1 / 2 the items (and their pad buttons): the HUD button's own
    // press, so the price, the refusal and the shop are the pointer's.
    void PressKeys();
    void SetGroup(engine::ui::CanvasGroup* group, bool isActive);
    void BindItems();

    std::array<engine::Event::Token, 4> m_tokens{};
    std::array<engine::Event::Token, 3> m_clickTokens{};
    float m_readyShowing = -1.0f;  // seconds into the entrance; negative when done
    float m_shotShowing = -1.0f;
};
