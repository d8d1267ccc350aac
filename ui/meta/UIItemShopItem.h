#pragma once

#include "data/DataRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One row of the item shop: a buy row (icon, owned count, price in gems; button `buy{index}`) or
// an ad row (icon, one item, "watch video", the ad button `ad{index}` with its "no ad" marker).
// A buy row counts its shown number up one step at a time, 0.2 s apart, popping at each step.
class UIItemShopItem : public engine::Behaviour {
public:
    static constexpr float kCountStep = 0.2f;

    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textName;
    engine::Ref<engine::ui::Text> m_textCount;
    engine::Ref<engine::ui::Text> m_textPrice;
    engine::Ref<engine::ui::Text> m_textWatch;
    engine::Ref<engine::ui::Image> m_imgNoAd;

    std::shared_ptr<ItemData> data;
    bool isAd = false;

    void SetData(std::shared_ptr<ItemData> item, bool ad);
    void SetTranslate();
    // Shows the owned count at once (when the popup opens).
    void ShowCount();
    // Counts the shown number up towards the owned count.
    void CountUp();
    void SetNoAd(bool noAd);
    int shownCount() const { return m_shown; }
    int ownedCount() const;

    void Update() override;

    static UIItemShopItem* Build(engine::Node* parent, bool ad);

private:
    void Draw();

    int m_shown = 0;
    float m_wait = -1.0f;  // seconds to the next step; < 0: not counting
    float m_pop = 0.0f;    // the count's pop, 1 right after a step
    std::string m_buffer;
};
