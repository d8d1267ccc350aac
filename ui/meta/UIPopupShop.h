#pragma once

#include "engine/core/Ref.h"
#include "ui/meta/MetaPopup.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
class UIShopTapItem;

// The shop page a caller asks for.
enum class SHOP_TYPE { BALL = 0, GEM = 1 };

// The shop: the ball collection, where the player picks the ball in use. Game time stands still
// while it is open (it gives back the time scale it found, so over the pause popup the game stays
// paused); the day change check runs before anything is drawn.
class UIPopupShop : public MetaPopup {
public:
    static constexpr const char* kTemplateName = "UIPopupShop";

    engine::Ref<UIShopTapItem> m_tapBall;

    // The page asked for: the shop has one page, the ball collection, whatever is asked for.
    void SetData(SHOP_TYPE type);
    // Selects an owned ball (the button sound has played with the tap).
    void SelectBall(int ballIndex);

    void OnEnable() override;
    void OnDisable() override;
    void Refresh() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    float m_prevTimeScale = 1.0f;
    bool m_loaded = false;
};
