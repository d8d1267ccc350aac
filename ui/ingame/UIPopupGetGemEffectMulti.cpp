/*
 * Plays gem bursts that can overlap, each on its own pooled unit, and closes the popup after the
 * last one. Both SetData overloads end in Start, which creates the counter on first use, takes an
 * idle unit or builds a new one, and lists it as used. When a unit reports back, Return moves it
 * to the idle stack for a later burst.
 */
#include "ui/ingame/UIPopupGetGemEffectMulti.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeArea.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIEffectGem.h"
#include "ui/ingame/UIGem.h"

#include <algorithm>

using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;

// The world point goes through screen space into the effect root's local space, the space the
// target is measured in too. coinAlpha fades the whole counter, not the flying gems.
void UIPopupGetGemEffectMulti::SetData(int moneyCount, engine::Vector3 startPosi,
                                       std::function<void()> onComplete, float coinAlpha) {
    if (eui::CanvasGroup* g = m_counterGroup.Get()) {
        g->alpha = coinAlpha;
    }
    Vector2 from{};
    if (Node* root = m_effectRoot.Get()) {
        from = eui::RectOf(root)->ScreenToLocal(eui::WorldToScreen(startPosi));
    }
    Start(moneyCount, from, std::move(onComplete));
}

void UIPopupGetGemEffectMulti::SetData(int moneyCount, std::function<void()> onComplete) {
    Start(moneyCount, {}, std::move(onComplete));
}

void UIPopupGetGemEffectMulti::Start(int moneyCount, Vector2 from, std::function<void()> onComplete) {
    if (!m_gem.Get() && m_counterAnchor.Get()) {
        m_gem = UIGem::Create(*tree(), m_counterAnchor.Get(), {});
    }
    Node* root = m_effectRoot.Get();
    if (!root) {
        return;
    }
    Vector2 target{0.0f, 700.0f};
    if (UIGem* g = m_gem.Get()) {
        target = eui::RectOf(root)->ScreenToLocal(g->IconScreenPoint());
    }
    UIEffectGem* unit = nullptr;
    // A ref whose unit no longer exists gives null and is dropped; popping goes on until a live
    // unit turns up or the stack is empty.
    while (!m_stackIdle.empty() && !unit) {
        unit = m_stackIdle.back().Get();
        m_stackIdle.pop_back();
    }
    if (!unit) {
        Node* n = eui::CreateRectNode(root, "UIEffectGem", {}, {10.0f, 10.0f});
        unit = n->AddBehaviour<UIEffectGem>();
    }
    // Listed before the effect starts, so Return finds the unit even if the effect were to finish
    // at once.
    m_listUsed.emplace_back(unit);
    unit->node()->SetActive(true);
    engine::Ref<UIPopupGetGemEffectMulti> self(this);
    engine::Ref<UIEffectGem> unitRef(unit);
    unit->ShowEffect(
        moneyCount, from, target,
        [self, unitRef] {
            if (UIPopupGetGemEffectMulti* p = self.Get()) {
                p->Return(unitRef.Get());
            }
        },
        std::move(onComplete));
}

// With two bursts flying, the first return leaves one entry in use and the popup stays; the second
// empties the list and closes it.
void UIPopupGetGemEffectMulti::Return(UIEffectGem* unit) {
    auto it = std::find_if(m_listUsed.begin(), m_listUsed.end(),
                           [unit](const engine::Ref<UIEffectGem>& u) { return u.Get() == unit; });
    // A unit not listed as used is ignored, so a second report cannot put it on the idle stack
    // twice and hand it to two bursts.
    if (it == m_listUsed.end()) {
        return;
    }
    m_listUsed.erase(it);
    m_stackIdle.emplace_back(unit);
    if (m_listUsed.empty()) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ClosePopup(this);
        }
    }
}

void UIPopupGetGemEffectMulti::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupGetGemEffectMulti", &UIPopupGetGemEffectMulti::Build);
}

Node* UIPopupGetGemEffectMulti::Build(engine::SceneTree& tree, Node* parent) {
    Node* root = tree.CreateNode("UIPopupGetGemEffectMulti", parent);
    eui::RectOf(root)->Stretch();
    auto* safe = root->AddBehaviour<SafeArea>();
    safe->Panel = eui::RectOf(root);
    auto* view = root->AddBehaviour<UIPopupGetGemEffectMulti>();
    // Over the HUD's own counter, so the gems land where the player keeps them.
    Node* anchor = eui::CreateRectNode(root, "Counter", {-137.0f, -189.0f}, {260.0f, 76.0f}, {1.0f, 1.0f});
    view->m_counterGroup = anchor->AddBehaviour<eui::CanvasGroup>();
    view->m_counterAnchor = anchor;
    view->m_effectRoot = eui::CreateRectNode(root, "Effect", {}, {10.0f, 10.0f});
    return root;
}
