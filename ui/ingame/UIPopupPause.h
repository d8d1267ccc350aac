#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/ButtonWires.h"
#include "ui/PopupBaseAnimation.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The pause popup, the in-game settings hub. While it is open game time stands still (time scale
// 0: balls, the speed-up timer and every countdown wait); closing it lets time run again. Its tiles
// open the other screens by their popup names; a screen not in the game yet gets a clear notice instead.
class UIPopupPause : public PopupBaseAnimation {
public:
    // One control of the popup, by its button's node name.
    enum class CONTROL {
        Continue,
        Guide,
        Shop,
        Background,
        Level,
        Sound,
        Vibration,
        Share,
        Review,
        Rank,
        Language,
        PrivacyPolicy,
        Endless,
        Daily,
        MAX,
    };
    static constexpr std::array<std::string_view, static_cast<std::size_t>(CONTROL::MAX)> kControlNames = {
        "continue", "guide",  "shop", "background", "level",         "sound",   "vibration",
        "share",    "review", "rank", "language",   "privacyPolicy", "endless", "daily",
    };

    std::array<engine::Ref<engine::ui::Button>, static_cast<std::size_t>(CONTROL::MAX)> m_buttons;
    engine::Ref<engine::ui::Image> m_imgSound;
    engine::Ref<engine::ui::Image> m_imgVibration;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textVersion;
    engine::Ref<engine::ui::Text> m_textContinue;
    engine::Ref<engine::ui::Text> m_textPrivacy;
    // Per tile: its label and the line under it.
    struct TileTexts {
        engine::Ref<engine::ui::Text> label;
        engine::Ref<engine::ui::Text> explain;
    };
    std::array<TileTexts, static_cast<std::size_t>(CONTROL::MAX)> m_tileTexts;
    std::string m_spriteSoundOn;
    std::string m_spriteSoundOff;
    std::string m_spriteVibrationOn;
    std::string m_spriteVibrationOff;

    // "{0} ver {1}": the platform's short name and the application's version.
    static std::string VersionText();
    static std::string_view ControlName(CONTROL control) {
        return kControlNames[static_cast<std::size_t>(control)];
    }

    // Runs one control's action (the button's own click sound has played).
    void OnClick(CONTROL control);

    void OnEnable() override;
    void OnDisable() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;

    // The "UIPopupPause" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void SetTranslate();
    void RefreshSettingIcons();

    ButtonWires m_wires;
    engine::Event::Token m_languageToken = 0;
    engine::Event::Token m_soundToken = 0;
    engine::Event::Token m_vibrationToken = 0;
};
