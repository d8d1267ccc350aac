#pragma once

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "ui/PopupBase.h"

#include <array>
#include <string>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Image;
}

// The short combo praise after a turn with a big combo: one of four pictures, mild to strong, by
// the turn's combo. It plays its sound when shown and closes itself after 1.7 s of game time.
class UIPopupExclamation : public PopupBase {
public:
    static constexpr float kShowSeconds = 1.7f;

    engine::Ref<engine::ui::Image> m_imgIcon;
    std::array<std::string, 4> m_arraySpriteExclamation;

    // 3 from a combo of 36, 2 from 31, 1 from 26, else 0.
    static int PictureIndex(int combo);

    // The "UIPopupExclamation" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

    bool isClosePending() const { return m_close.IsRunning(); }

    void OnEnable() override;

private:
    engine::Routine CloseLater();

    engine::RoutineHandle m_close;
};
