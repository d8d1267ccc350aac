#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "ui/meta/MetaPopup.h"

#include <array>

namespace engine {
class Node;
class SceneTree;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class UIPassItem;

// The level pass: one row per step, each reached step paying a free and a premium reward. The
// gems go to the pending gems and fly to the header counter, entering the balance as they land.
class UIPopupPass : public MetaPopup, public engine::ui::ScrollListSource {
public:
    static constexpr const char* kTemplateName = "UIPopupPass";
    static constexpr int kFlyGems = 8;
    static constexpr float kFlyTime = 0.55f;
    static constexpr float kFlyStagger = 0.06f;

    engine::Ref<engine::ui::ScrollList> m_scroll;
    engine::Ref<engine::ui::Text> m_textExplain;
    engine::Ref<engine::ui::Text> m_textFree;
    engine::Ref<engine::ui::Text> m_textPremium;
    std::array<engine::Ref<engine::ui::Image>, kFlyGems> m_imgFlyGems;

    // The first row shown: max(0, i - 3) where step i is the first whose level is above the last
    // cleared level (0 when every step is reached).
    static int JumpRow(int lastClearLevel);
    int clearLevel() const { return m_clearLevel; }
    void OnClickReward(UIPassItem& row, bool isFree);
    bool isFlying() const { return m_flyLeft > 0; }
    UIPassItem* FindRow(int stepIndex) const;

    void OnEnable() override;
    void OnDisable() override;
    void SetTranslate() override;
    void Refresh() override;
    void Update() override;

    int GetCellCount() override;
    float GetCellHeight(int index) override;
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void StartFly(engine::Vector3 from, int amount);
    void FinishFly();

    int m_clearLevel = 0;
    bool m_loadNextFrame = false;
    // Gems in flight: each lands `m_flyShare` of the amount on the counter.
    std::array<float, kFlyGems> m_flyT{};
    int m_flyLeft = 0;
    int m_flyAmount = 0;
    int m_flyLanded = 0;
    int m_counterBase = 0;
    engine::Vector3 m_flyFrom;
};
