#pragma once

#include "ingame/IngameData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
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

class GameManager;
class UIFreeItem;
class UIInfiniteFreeItem;
struct ItemData;

// One in-game item's button: icon, owned count, free and infinite badges, lock with the level
// that opens it. A press hands the item to the round.
class UIIngameItem : public engine::Behaviour {
public:
    static constexpr const char* kUseTextColor = "#F96627";
    static constexpr const char* kFreeTextColor = "#DFF81A";

    std::shared_ptr<ItemData> m_itemData;
    engine::Ref<GameManager> m_gameManager;

    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::Node> m_objCount;
    engine::Ref<engine::ui::Text> m_textCount;
    engine::Ref<UIFreeItem> m_freeItem;
    engine::Ref<UIInfiniteFreeItem> m_infiniteFreeItem;
    engine::Ref<engine::Node> m_objLock;
    engine::Ref<engine::Node> m_objLockPad;
    engine::Ref<engine::ui::Text> m_textOpenLevel;

    // A button named `name` ("item0") under `parent`.
    static UIIngameItem* Build(engine::Node* parent, const std::string& name, engine::Vector2 position);

    void SetData(std::shared_ptr<ItemData> itemData);
    void Refresh();
    void OnClick();

    // What the view shows, from the record (tests read it).
    struct Look {
        bool icon = false;
        bool count = false;
        bool free = false;
        bool infinite = false;
        bool lock = false;
        bool lockPad = false;
        bool openLevel = false;
    };
    static Look LookFor(const ItemData& item, bool isBombMap, const std::optional<FreeItemInfo>& freeItem);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<engine::Event::Token, 3> m_tokens{};
    engine::Event::Token m_clickToken = 0;
};
