#pragma once

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "ui/PopupBase.h"

#include <string>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The level's opening banner ("start", or the hard-level one): it bursts in, holds a moment and
// fades, then closes itself; the round waits for that before the first turn.
class UIPopupStartEffect : public PopupBase {
public:
    static constexpr float kInSeconds = 0.3f;
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kOutSeconds = 0.3f;

    std::string m_spriteStart;
    std::string m_spriteHard;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textLevel;
    engine::Ref<engine::Node> m_objBanner;

    // Scale and opacity of the banner `t` seconds after it shows.
    static float ScaleAt(float t);
    static float AlphaAt(float t);
    static constexpr float Length() { return kInSeconds + kHoldSeconds + kOutSeconds; }

    void OnEnable() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    engine::Routine Play();
};
