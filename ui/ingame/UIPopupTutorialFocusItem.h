#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tables/TableEnums.h"
#include "ui/PopupBase.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
}  // namespace engine::ui

// Points at the button the player should press after a tutorial: a hand over one item slot (the
// other slots covered) or over the splash button. It is opened over a transparent backdrop that
// lets touches through, and nothing of its own catches them except the covers and its close
// button, so the press lands on the real button under the hand. The round closes it when an item
// is used, the splash is pressed or a shot starts.
class UIPopupTutorialFocusItem : public PopupBase {
public:
    // Where the HUD's buttons are looked up: "<kBottomName>/.../item<i>" and ".../splash".
    static constexpr const char* kBottomName = "UIIngameBottom";
    // Canvas points (from the popup's middle, on the reference canvas) used when the HUD is not
    // there: item slots from the left of the bottom bar, the splash button at its right.
    static engine::Vector2 DefaultSlotPoint(int slot);
    static engine::Vector2 DefaultSplashPoint();

    struct Slot {
        engine::Ref<engine::Node> cover;
        engine::Ref<engine::Node> hand;
    };
    std::vector<Slot> m_slots;  // item table order
    engine::Ref<engine::Node> m_objSplashHand;
    engine::Ref<engine::ui::Button> m_btnClose;

    // Item mode: the hand on that item's slot, covers on the others.
    void SetData(ITEM_TYPE type);
    // Splash mode: only the splash hand.
    void SetSplash();
    bool isSplashMode() const { return m_isSplash; }

    // The HUD button the hand is on (null when the HUD has none by that name).
    engine::Node* FindTarget(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void AndroidBackKey() override;

    // The "UIPopupTutorialFocusItem" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void Place();
    void PlaceOver(engine::Node* marker, const std::string& targetName, engine::Vector2 fallback,
                   bool isHand);
    void OnClickClose();

    // HUD buttons found so far, by name; looked up again (at most twice a second) while missing.
    struct Target {
        std::string name;
        engine::Ref<engine::Node> node;
        double searchedAt = -1.0e9;
    };
    engine::Node* CachedTarget(const std::string& name);
    std::vector<Target> m_targets;

    bool m_isSplash = false;
    int m_slot = -1;
    float m_bob = 0.0f;  // real seconds, so the hand moves while time is paused
    engine::Event::Token m_clickToken = 0;
};
