#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The gem balance in a popup's header. It follows the balance as it changes; gems in flight to it
// (the pass's rewards) are added one landing at a time by whoever flies them.
class UIMetaGemCounter : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> m_textCount;
    engine::Ref<engine::ui::Image> m_imgGem;

    // The balance shown: the saved balance unless a fly holds some of it back.
    int shownGems() const { return m_shown; }
    // Shows `gems` until the next balance change (the fly counts up towards the balance).
    void Show(int gems);
    void ShowBalance();
    // Where the gems fly to, in world space.
    engine::Vector3 GemWorldPosition() const;

    void OnEnable() override;
    void OnDisable() override;

    static UIMetaGemCounter* Build(engine::Node* parent, engine::Vector2 position);

private:
    engine::Event::Token m_token = 0;
    int m_shown = 0;
    std::string m_buffer;
};
