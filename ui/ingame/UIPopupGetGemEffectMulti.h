#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/PopupBase.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
}
class UIEffectGem;
class UIGem;

// Gem bursts that may overlap (two pass rewards claimed quickly): each burst takes a unit from a
// pool, and the popup closes itself only when no unit is flying any more.
class UIPopupGetGemEffectMulti : public PopupBase {
public:
    engine::Ref<engine::Node> m_effectRoot;
    engine::Ref<engine::Node> m_counterAnchor;
    engine::Ref<engine::ui::CanvasGroup> m_counterGroup;
    engine::Ref<UIGem> m_gem;
    std::vector<engine::Ref<UIEffectGem>> m_stackIdle;
    std::vector<engine::Ref<UIEffectGem>> m_listUsed;

    // One burst of `moneyCount` gems from the world point `startPosi`.
    void SetData(int moneyCount, engine::Vector3 startPosi, std::function<void()> onComplete,
                 float coinAlpha);
    // From the root's middle.
    void SetData(int moneyCount, std::function<void()> onComplete);
    int usedCount() const { return static_cast<int>(m_listUsed.size()); }

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void Start(int moneyCount, engine::Vector2 from, std::function<void()> onComplete);
    void Return(UIEffectGem* unit);
};
