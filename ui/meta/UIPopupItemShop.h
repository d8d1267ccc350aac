#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/meta/MetaPopup.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class SceneTree;
namespace ui {
class Image;
}
}  // namespace engine
class UIItemShopItem;

// The item shop: for each in-game item a row that buys one for gems and a row that gives one for
// a watched rewarded ad. Short of gems, the buy row opens the shop and spends nothing.
class UIPopupItemShop : public MetaPopup {
public:
    static constexpr const char* kTemplateName = "UIPopupItemShop";
    static constexpr float kFlyTime = 0.5f;

    std::vector<engine::Ref<UIItemShopItem>> m_buyRows;
    std::vector<engine::Ref<UIItemShopItem>> m_adRows;
    engine::Ref<engine::ui::Image> m_imgFly;    // the item flying from the ad row to the buy row
    engine::Ref<engine::ui::Image> m_imgBurst;  // the landing flash at the buy row's icon

    void OnClickBuy(UIItemShopItem& row);
    void OnClickAd(UIItemShopItem& row);
    // The watched ad's two notifications; the item is given once both arrived, in either order.
    void OnAdRewarded(std::uint64_t show);
    void OnAdClosed(std::uint64_t show);
    bool isFlying() const { return m_flyLeft >= 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void SetTranslate() override;
    void Refresh() override;
    void Update() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void WireButtons() override;

private:
    void RefreshAd();
    void CheckAdReward();
    void Land();

    std::uint64_t m_adShow = 0;  // the ad being watched (0: none)
    bool m_adRewarded = false;
    bool m_adClosed = false;
    int m_flyRow = -1;
    float m_flyLeft = -1.0f;
    float m_burstLeft = -1.0f;
    engine::Vector3 m_flyFrom;
    engine::Vector3 m_flyTo;
    std::uint64_t m_adToken = 0;
};
