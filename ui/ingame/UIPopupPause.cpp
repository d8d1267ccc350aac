/*
 * Builds and runs the pause menu, a grid of tiles with run buttons and a privacy link below. The
 * CONTROL value ties it together: it indexes the buttons and the tile texts, names the nodes and
 * selects the action in OnClick. Build creates the controls with empty labels; OnEnable stops game
 * time, subscribes to the language, sound and vibration events, and fills in texts and icons.
 * Those events later call the same two refresh methods, and OnDisable undoes both the
 * subscriptions and the time stop.
 */
#include "ui/ingame/UIPopupPause.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "round/EndlessBoot.h"
#include "save/Save.h"
#include "services/ServiceLinks.h"
#include "services/ShareManager.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateKeys.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/LeaderboardAction.h"

#include <utility>

#ifndef PLINKORA_VERSION
// Used only when the build does not define a version itself.
#define PLINKORA_VERSION "1.0.0"
#endif

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;
namespace K = TranslateKeys;

namespace {

using C = UIPopupPause::CONTROL;

// Taller than the tiles need: the runs' buttons sit under "continue", one above the other in the
// middle, so they come after it in the key order and no tile's Down lands on them.
constexpr Vector2 kPausePanelSize{690.0f, 1450.0f};
// Heights are measured from the panel's middle. "Continue" ends at -488, this button spans -496 to
// -560 and the daily one -568 to -632, which leaves 8 units between neighbours; moving one means
// checking the others.
constexpr float kEndlessY = -528.0f;
constexpr float kDailyY = -600.0f;
constexpr Vector2 kTileSize{312.0f, 164.0f};
constexpr float kTileGap = 14.0f;
// Rows are 178 apart (164 plus the gap), so the five rows sit at 432, 254, 76, -102 and -280. The
// last ends at -362, just above "continue", whose top edge is at -372; another row would not fit
// without moving what is below.
constexpr float kFirstTileY = 432.0f;

// Tiles, two a row, in reading order; their label and the line under it.
struct TileDef {
    C control;
    const char* icon;
    std::string_view label;
    std::string_view explain;
};
// The order here sets the place in the grid, not the enum order, so tiles can be rearranged
// without touching the button indices. The guide tile has no explain key, and Build lays it out
// differently for that reason.
const std::array<TileDef, 10>& Tiles() {
    static const std::array<TileDef, 10> tiles = {{
        {C::Sound, ArtPaths::UI::kIconSoundOn, K::kSound, K::kSoundExplain},
        {C::Vibration, ArtPaths::UI::kIconVibrationOn, K::kVibration, K::kVibrationExplain},
        {C::Level, ArtPaths::UI::kIconLevels, K::kLevel, K::kLevelExplain},
        {C::Background, ArtPaths::UI::kIconBackground, K::kBackground, K::kBackgroundExplain},
        {C::Shop, ArtPaths::UI::kIconShop, K::kShop, K::kShopExplain},
        {C::Language, ArtPaths::UI::kIconLanguage, K::kLanguage, K::kLanguageExplain},
        {C::Share, ArtPaths::UI::kIconShare, K::kShare, K::kShareExplain},
        {C::Review, ArtPaths::UI::kIconReview, K::kReview, K::kReviewExplain},
        {C::Rank, ArtPaths::UI::kIconRank, K::kRank, K::kRankExplain},
        {C::Guide, ArtPaths::Popup::kIconHelp, K::kHelpTitle, {}},
    }};
    return tiles;
}

// MAX is the array size and must not be passed, as it would index one past the end.
std::size_t Index(C control) {
    return static_cast<std::size_t>(control);
}

// Without loaded settings, sound and vibration both count as on.
bool SoundOn() {
    return !Save::Setting::saveSetting || Save::Setting::saveSetting->EnableSound;
}
bool VibrationOn() {
    return !Save::Setting::saveSetting || Save::Setting::saveSetting->EnableVibration;
}

}  // namespace

// For example "PC ver 1.0.0" on a desktop build with the default version.
std::string UIPopupPause::VersionText() {
#if defined(__ANDROID__)
    const char* platform = "AOS";
#elif defined(__APPLE__)
    const char* platform = "iOS";
#else
    const char* platform = "PC";
#endif
    return engine::Format("{0} ver {1}", platform, PLINKORA_VERSION);
}

void UIPopupPause::OnEnable() {
    PopupBaseAnimation::OnEnable();
    engine::Time::SetTimeScale(0.0f);
    // The callbacks hold a ref instead of a plain pointer, so an event that arrives after the
    // popup is gone does nothing.
    engine::Ref<UIPopupPause> self(this);
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupPause* p = self.Get()) {
            p->SetTranslate();
        }
    });
    auto refresh = [self] {
        if (UIPopupPause* p = self.Get()) {
            p->RefreshSettingIcons();
        }
    };
    m_soundToken = Controller::Setting::m_eventChangeSound.Add(refresh);
    m_vibrationToken = Controller::Setting::m_eventChangeVibration.Add(refresh);
    // Settings may have changed while the popup was hidden and unsubscribed, so both refreshes run
    // on each enable and not just on events.
    SetTranslate();
    RefreshSettingIcons();
}

void UIPopupPause::OnDisable() {
    // Time goes back to exactly 1, not to the scale that was in force before the popup opened.
    engine::Time::SetTimeScale(1.0f);
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    Controller::Setting::m_eventChangeSound.Remove(m_soundToken);
    Controller::Setting::m_eventChangeVibration.Remove(m_vibrationToken);
    // Zero is the tokens' unsubscribed state, the same value they have before the first enable.
    m_languageToken = m_soundToken = m_vibrationToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

// Each text is set before it is fitted, because the size that fits depends on the length of the
// translated string. Build leaves the labels empty, so this is what first fills them.
void UIPopupPause::SetTranslate() {
    IngameText::Set(m_textTitle.Get(), K::kPauseTitle);
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 28.0f);
    }
    for (const TileDef& tile : Tiles()) {
        const TileTexts& texts = m_tileTexts[Index(tile.control)];
        if (eui::Text* t = texts.label.Get()) {
            IngameText::Set(t, tile.label);
            TextFit::Fit(*t, 32.0f, 20.0f);
        }
        // The guide tile has no explain text, so its ref is empty and the step is skipped.
        if (eui::Text* t = texts.explain.Get()) {
            IngameText::Set(t, tile.explain);
            TextFit::Fit(*t, 22.0f, 16.0f);
        }
    }
    if (eui::Text* t = m_textContinue.Get()) {
        IngameText::Set(t, K::kResume);
        TextFit::Fit(*t, 40.0f, 24.0f);
    }
    // The two run buttons are not in Tiles() but keep their labels in the same array, so they need
    // a pass of their own.
    for (const auto& [control, key] : {std::pair{C::Endless, K::kEndless}, std::pair{C::Daily, K::kDaily}}) {
        if (eui::Text* t = m_tileTexts[Index(control)].label.Get()) {
            IngameText::Set(t, key);
            TextFit::Fit(*t, 30.0f, 18.0f);
        }
    }
    if (eui::Text* t = m_textPrivacy.Get()) {
        IngameText::Set(t, K::kPrivacyPolicy);
        TextFit::Fit(*t, 24.0f, 16.0f);
    }
    // Set raw because the version line is finished text, not a translation key.
    IngameText::SetRaw(m_textVersion.Get(), VersionText());
}

void UIPopupPause::RefreshSettingIcons() {
    if (eui::Image* img = m_imgSound.Get()) {
        img->SetSprite(SoundOn() ? m_spriteSoundOn : m_spriteSoundOff);
    }
    if (eui::Image* img = m_imgVibration.Get()) {
        img->SetSprite(VibrationOn() ? m_spriteVibrationOn : m_spriteVibrationOff);
    }
}

void UIPopupPause::AndroidBackKey() {
    if (IsOpenComplete()) {
        Close();
    }
}

// The position in m_buttons is cast back to a CONTROL, so a button has to be stored under its own
// enum value or it would run another control's action. Clearing first keeps a repeated call from
// wiring a button twice.
void UIPopupPause::AddButtonEvent() {
    RemoveButtonEvent();
    engine::Ref<UIPopupPause> self(this);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const C control = static_cast<C>(i);
        m_wires.Add(m_buttons[i], [self, control] {
            if (UIPopupPause* p = self.Get()) {
                p->OnClick(control);
            }
        });
    }
}

void UIPopupPause::RemoveButtonEvent() {
    m_wires.Clear();
}

// Clicks are ignored until the popup is fully open, the same condition the back key uses, so a tap
// during the opening animation cannot start an action.
void UIPopupPause::OnClick(C control) {
    if (!IsOpenComplete()) {
        return;
    }
    switch (control) {
        case C::Continue:
            Close();
            break;
        case C::Guide:
            // The popup name picks the screen to open, while the key is the title for the notice
            // shown if that screen does not exist.
            IngameLayout::OpenOrNotice("UIPopupHelp", K::kHelpTitle);
            break;
        case C::Shop:
            IngameLayout::OpenOrNotice("UIPopupShop", K::kShop);
            break;
        case C::Background:
            IngameLayout::OpenOrNotice("UIPopupBG", K::kBackground);
            break;
        case C::Level:
            IngameLayout::OpenOrNotice("UIPopupLevelList", K::kLevel);
            break;
        case C::Language:
            IngameLayout::OpenOrNotice("UIPopupChangeLanguage", K::kLanguage);
            break;
        case C::Sound:
            // The click is heard only after the change, so turning the sound on is audible.
            Controller::Setting::ChangeSound();
            SoundManager::Cues().Play("button");
            break;
        case C::Vibration:
            Controller::Setting::ChangeVibration();
            break;
        case C::Share:
            ShareManager::Instance().ShareText("", ServiceLinks::StoreUrl());
            break;
        case C::Review:
            ServiceLinks::OpenStorePage();
            break;
        case C::Rank:
            LeaderboardAction::Run();
            break;
        case C::PrivacyPolicy:
            ServiceLinks::OpenPrivacyPolicy();
            break;
        case C::Endless:
        case C::Daily:
            // The two run buttons share this branch and differ only in the mode passed on. The
            // menu is left for good here, so all popups are closed, not just this one.
            EndlessBoot::PlayRun(control == C::Endless ? RUN_MODE::ENDLESS : RUN_MODE::DAILY);
            if (UIManager* ui = UIManager::Instance()) {
                ui->CloseAllPopup();
            }
            break;
        // Not a control; listed so that the switch covers every enumerator.
        case C::MAX:
            break;
    }
}

void UIPopupPause::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupPause", &UIPopupPause::Build);
}

// Creates the node tree and hands each control to the view. A button missing from m_buttons would
// get no action, and a label missing from the text refs would stay empty, so a new control has to
// be entered in both.
Node* UIPopupPause::Build(engine::SceneTree& tree, Node* parent) {
    IngamePopupFrame frame = IngamePopupFrame::Build(tree, parent, "UIPopupPause", kPausePanelSize, true);
    Node* p = frame.panel;
    auto* view = frame.root->AddBehaviour<UIPopupPause>();
    view->m_textTitle = frame.title;
    view->m_spriteSoundOn = ArtPaths::UI::kIconSoundOn;
    view->m_spriteSoundOff = ArtPaths::UI::kIconSoundOff;
    view->m_spriteVibrationOn = ArtPaths::UI::kIconVibrationOn;
    view->m_spriteVibrationOff = ArtPaths::UI::kIconVibrationOff;

    const Color dim = Color::FromHex(0xA9B0E0);
    for (std::size_t i = 0; i < Tiles().size(); ++i) {
        const TileDef& def = Tiles()[i];
        // Even indices go left and odd ones right, at x = -163 and 163; i / 2 is the row. Tile 3,
        // for instance, lands at (163, 254).
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kTileSize.x + kTileGap) * 0.5f;
        const float y = kFirstTileY - static_cast<float>(i / 2) * (kTileSize.y + kTileGap);
        eui::Image* tile = SceneLayout::Panel(p, std::string(ControlName(def.control)), {x, y}, kTileSize,
                                              ArtPaths::Popup::kTile);
        tile->SetSliced({36.0f, 36.0f, 36.0f, 36.0f});
        Node* t = tile->node();
        auto* button = t->AddBehaviour<eui::Button>();
        view->m_buttons[Index(def.control)] = button;
        // Without an explain line the icon and label move down (38 to 22 and -14 to -40), so the
        // two fill the tile instead of leaving a gap at its foot.
        const bool hasExplain = !def.explain.empty();
        eui::Image* icon =
            SceneLayout::Panel(t, "Icon", {0.0f, hasExplain ? 38.0f : 22.0f}, {68.0f, 68.0f}, def.icon);
        // The icon lies over the tile and must not catch the touch meant for the tile's button.
        icon->raycastTarget = false;
        eui::Text* label = SceneLayout::Label(t, "Label", {0.0f, hasExplain ? -14.0f : -40.0f},
                                              {286.0f, 40.0f}, "", 32.0f, Color::White(), true);
        label->wrap = false;
        TileTexts& texts = view->m_tileTexts[Index(def.control)];
        texts.label = label;
        if (hasExplain) {
            eui::Text* explain =
                SceneLayout::Label(t, "Explain", {0.0f, -56.0f}, {286.0f, 46.0f}, "", 22.0f, dim);
            texts.explain = explain;
        }
        if (def.control == C::Sound) {
            // Kept so that RefreshSettingIcons can swap the sprite; the icon built here is the
            // "on" one whatever the setting is.
            view->m_imgSound = icon;
            button->clickSound.clear();  // played after the change
        } else if (def.control == C::Vibration) {
            view->m_imgVibration = icon;
        }
    }

    eui::Text* resume = nullptr;
    eui::Button* resumeButton = SceneLayout::ButtonWithLabel(p, "continue", {0.0f, -430.0f}, {460.0f, 116.0f},
                                                             ArtPaths::UI::kButtonPrimary, "", &resume);
    eui::RectOf(resume->node())->SetSize({420.0f, 80.0f});
    resume->wrap = false;
    // "Continue" is not a tile, so its label has its own field and SetTranslate handles it
    // separately.
    view->m_buttons[Index(C::Continue)] = resumeButton;
    view->m_textContinue = resume;

    for (const C control : {C::Endless, C::Daily}) {
        eui::Text* label = nullptr;
        const float y = control == C::Endless ? kEndlessY : kDailyY;
        view->m_buttons[Index(control)] =
            SceneLayout::ButtonWithLabel(p, std::string(ControlName(control)), {0.0f, y}, {360.0f, 64.0f},
                                         ArtPaths::UI::kButtonPrimary, "", &label);
        eui::RectOf(label->node())->SetSize({330.0f, 50.0f});
        label->wrap = false;
        // Stored in the tile array although these are plain buttons, because SetTranslate looks
        // their labels up there.
        view->m_tileTexts[Index(control)].label = label;
    }

    // The privacy link is a plain text line, as links are.
    eui::Image* privacy =
        SceneLayout::Panel(p, "privacyPolicy", {0.0f, -664.0f}, {420.0f, 44.0f}, nullptr, Color::Clear());
    // The panel has no sprite and a clear colour: it is there to give the text line a 420 x 44
    // area that can be pressed.
    view->m_buttons[Index(C::PrivacyPolicy)] = privacy->node()->AddBehaviour<eui::Button>();
    eui::Text* privacyText = SceneLayout::Label(privacy->node(), "Label", {}, {420.0f, 44.0f}, "", 24.0f,
                                                Color::FromHex(0x8FD8FF));
    privacyText->wrap = false;
    view->m_textPrivacy = privacyText;

    eui::Text* version = SceneLayout::Label(p, "Version", {0.0f, -702.0f}, {420.0f, 32.0f}, "", 20.0f,
                                            Color::FromHex(0x6F76A8));
    version->wrap = false;
    view->m_textVersion = version;

    frame.AddAnimation();
    return frame.root;
}
