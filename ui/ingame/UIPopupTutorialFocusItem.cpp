/*
 * Points the player at one button of the bottom bar by laying markers over the bar. OnEnable hides
 * all of them, then SetData shows a hand on one item slot and covers on the others, or SetSplash
 * shows only the splash hand; either must therefore come after OnEnable. Place runs from both and
 * again each frame from Update, asking CachedTarget for the live button and falling back to fixed
 * coordinates when there is none.
 */
#include "ui/ingame/UIPopupTutorialFocusItem.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeArea.h"
#include "ui/SceneLayout.h"
#include "ui/UIManager.h"

#include <cmath>

using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

constexpr float kBottomBarMiddle = 95.0f;  // above the safe area's bottom edge
constexpr float kSlotStartX = -290.0f;
constexpr float kSlotStepX = 130.0f;
constexpr float kSplashX = 290.0f;
// The hand's fingertip is at its picture's top left: its middle sits this far from the tip.
constexpr Vector2 kHandFromTip{18.0f, -46.0f};

std::string SlotButtonName(int slot) {
    return "item" + std::to_string(slot);
}

bool UnderBottomBar(const Node* node) {
    for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
        if (n->name() == UIPopupTutorialFocusItem::kBottomName) {
            return true;
        }
    }
    return false;
}

}  // namespace

Vector2 UIPopupTutorialFocusItem::DefaultSlotPoint(int slot) {
    // Slot 0 lies at x = -290 and slot 2 at -290 + 2 * 130 = -30. The y value is a height above
    // the bottom edge, not an offset from the centre; PlaceOver adds the edge.
    return {kSlotStartX + kSlotStepX * static_cast<float>(slot), kBottomBarMiddle};
}

Vector2 UIPopupTutorialFocusItem::DefaultSplashPoint() {
    return {kSplashX, kBottomBarMiddle};
}

Node* UIPopupTutorialFocusItem::FindTarget(const std::string& name) const {
    Node* found = nullptr;
    if (!tree()) {
        return nullptr;
    }
    // Once found is set, the remaining visits return early, so the first match wins. The name
    // alone isn't enough: the node must also be active, carry a Button and have the bottom bar as
    // an ancestor.
    tree()->ForEachBehaviour([&](engine::Behaviour& b) {
        if (found || !b.node() || b.node()->name() != name || !b.node()->activeInHierarchy()) {
            return;
        }
        if (dynamic_cast<eui::Button*>(&b) && UnderBottomBar(b.node())) {
            found = b.node();
        }
    });
    return found;
}

// Keeps a full tree walk out of most frames: an active cached node is returned at once, and
// otherwise each name is searched at most every 0.5 seconds of unscaled time. After a failed
// search at 10.0, calls before 10.5 return null and the caller uses its fallback point.
Node* UIPopupTutorialFocusItem::CachedTarget(const std::string& name) {
    Target* entry = nullptr;
    for (Target& t : m_targets) {
        if (t.name == name) {
            entry = &t;
        }
    }
    if (!entry) {
        // A search time far in the past makes the first lookup due at once. The entry pointer is
        // taken after push_back, because growing the vector can move its elements.
        m_targets.push_back({name, {}, -1.0e9});
        entry = &m_targets.back();
    }
    Node* node = entry->node.Get();
    if (node && node->activeInHierarchy()) {
        return node;
    }
    const double now = engine::Time::unscaledTime();
    if (now - entry->searchedAt >= 0.5) {
        entry->searchedAt = now;
        entry->node = FindTarget(name);
    }
    return entry->node.Get();
}

void UIPopupTutorialFocusItem::OnEnable() {
    m_targets.clear();  // the HUD of this scene may be a new one
    // Every cover hides until the popup is told what it points at.
    for (Slot& slot : m_slots) {
        if (Node* n = slot.cover.Get()) {
            n->SetActive(false);
        }
        if (Node* n = slot.hand.Get()) {
            n->SetActive(false);
        }
    }
    if (Node* n = m_objSplashHand.Get()) {
        n->SetActive(false);
    }
    m_bob = 0.0f;
    if (eui::Button* b = m_btnClose.Get()) {
        engine::Ref<UIPopupTutorialFocusItem> self(this);
        m_clickToken = b->onClick.Add([self] {
            if (UIPopupTutorialFocusItem* p = self.Get()) {
                p->OnClickClose();
            }
        });
    }
}

void UIPopupTutorialFocusItem::OnDisable() {
    if (eui::Button* b = m_btnClose.Get(); b && m_clickToken) {
        b->onClick.Remove(m_clickToken);
    }
    m_clickToken = 0;
}

// The item type's numeric value is the slot index. The chosen slot loses its cover and gets the
// hand, and the other slots the reverse. A value outside the slots leaves every cover on and no
// hand.
void UIPopupTutorialFocusItem::SetData(ITEM_TYPE type) {
    m_isSplash = false;
    m_slot = static_cast<int>(type);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const bool isTarget = static_cast<int>(i) == m_slot;
        if (Node* n = m_slots[i].cover.Get()) {
            n->SetActive(!isTarget);
        }
        if (Node* n = m_slots[i].hand.Get()) {
            n->SetActive(isTarget);
        }
    }
    if (Node* n = m_objSplashHand.Get()) {
        n->SetActive(false);
    }
    // Placed at once, so newly shown markers don't stay at their old position until the next
    // Update.
    Place();
}

void UIPopupTutorialFocusItem::SetSplash() {
    m_isSplash = true;
    m_slot = -1;
    for (Slot& slot : m_slots) {
        if (Node* n = slot.cover.Get()) {
            n->SetActive(false);
        }
        if (Node* n = slot.hand.Get()) {
            n->SetActive(false);
        }
    }
    if (Node* n = m_objSplashHand.Get()) {
        n->SetActive(true);
    }
    Place();
}

void UIPopupTutorialFocusItem::Update() {
    m_bob += engine::Time::unscaledDeltaTime();
    Place();
}

void UIPopupTutorialFocusItem::Place() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        PlaceOver(m_slots[i].cover.Get(), SlotButtonName(slot), DefaultSlotPoint(slot), false);
        PlaceOver(m_slots[i].hand.Get(), SlotButtonName(slot), DefaultSlotPoint(slot), true);
    }
    PlaceOver(m_objSplashHand.Get(), "splash", DefaultSplashPoint(), true);
}

void UIPopupTutorialFocusItem::PlaceOver(Node* marker, const std::string& targetName, Vector2 fallback,
                                         bool isHand) {
    // Hidden markers are skipped before the lookup, so they cost no tree search.
    if (!marker || !marker->activeSelf()) {
        return;
    }
    Vector3 at;
    if (Node* target = CachedTarget(targetName)) {
        at = target->position();
    } else {
        const eui::Rect r = eui::RectOf(node())->rect();
        // The fallback is in this root's local space: x as given, y measured up from the rect's
        // bottom edge. With a bottom at -640, y becomes -640 + 95 = -545 before the transform to
        // world space.
        at = node()->TransformPoint({fallback.x, r.min.y + fallback.y, 0.0f});
    }
    if (isHand) {
        // The hand taps towards the button, on real time.
        const float tap = std::fabs(std::sin(m_bob * 4.0f)) * 14.0f;
        // The offsets are in local units while the target is a world position, hence the scale.
        // The rest offset is (18, -46); at full swing, with tap = 14, it is (32, -60), so the hand
        // draws back down and to the right and then returns.
        const float scale = node()->lossyScale().x;
        at.x += (kHandFromTip.x + tap) * scale;
        at.y += (kHandFromTip.y - tap) * scale;
    }
    marker->SetPosition(at);
}

void UIPopupTutorialFocusItem::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->ClosePopup(this);
    }
}

void UIPopupTutorialFocusItem::AndroidBackKey() {
    OnClickClose();
}

void UIPopupTutorialFocusItem::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupTutorialFocusItem", &UIPopupTutorialFocusItem::Build);
}

Node* UIPopupTutorialFocusItem::Build(engine::SceneTree& tree, Node* parent) {
    Node* root = tree.CreateNode("UIPopupTutorialFocusItem", parent);
    eui::RectOf(root)->Stretch();
    auto* safe = root->AddBehaviour<SafeArea>();
    safe->Panel = eui::RectOf(root);
    auto* view = root->AddBehaviour<UIPopupTutorialFocusItem>();

    auto hand = [root](const std::string& name) {
        Node* n = eui::CreateRectNode(root, name, {}, {80.0f, 112.0f});
        auto* img = n->AddBehaviour<eui::Image>();
        img->SetSprite(ArtPaths::UI::kTutorialHand);
        img->raycastTarget = false;  // the press goes through to the button
        // A glow round the fingertip marks the spot.
        eui::Image* ring = SceneLayout::Panel(n, "Ring", {-kHandFromTip.x, -kHandFromTip.y}, {170.0f, 170.0f},
                                              ArtPaths::Popup::kFocusRing);
        ring->raycastTarget = false;
        ring->node()->SetSiblingIndex(0);
        return n;
    };
    // At least two slots are made even when the item table holds fewer. The table's size is read
    // only here, so it has to be loaded before the view is built.
    const std::size_t slots = std::max<std::size_t>(Data::Item::items.size(), 2);
    for (std::size_t i = 0; i < slots; ++i) {
        Slot slot;
        // Covers catch the touch: only the pointed-at slot can be pressed.
        slot.cover = SceneLayout::Panel(root, "Cover" + std::to_string(i), {}, {128.0f, 128.0f},
                                        ArtPaths::Popup::kFocusCover)
                         ->node();
        view->m_slots.push_back(slot);
    }
    // Hands after the covers, so they are drawn over them.
    for (std::size_t i = 0; i < slots; ++i) {
        view->m_slots[i].hand = hand("Hand" + std::to_string(i));
    }
    view->m_objSplashHand = hand("SplashHand");

    // Added after the markers, so like the hands it is drawn over the covers. It hangs from the
    // top right corner, 64 in and 230 down.
    eui::Image* close = SceneLayout::Panel(root, "close", {}, {88.0f, 88.0f}, ArtPaths::UI::kButtonRound);
    eui::RectTransform* rect = eui::RectOf(close->node());
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetAnchoredPosition({-64.0f, -230.0f});
    SceneLayout::Panel(close->node(), "Icon", {0.0f, 2.0f}, {48.0f, 48.0f}, ArtPaths::UI::kCloseX)
        ->raycastTarget = false;
    view->m_btnClose = close->node()->AddBehaviour<eui::Button>();
    return root;
}
