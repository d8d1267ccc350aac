/*
 * Plays the banner that opens a level and closes the popup when its time is up. OnEnable picks the
 * picture and the level text from the current level, then starts Play, which samples ScaleAt and
 * AlphaAt each frame with one shared clock. Both curves depend on time alone and split at the same
 * points, 0.3 and 1.0 seconds, with the exit ending at 1.3.
 */
#include "ui/ingame/UIPopupStartEffect.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"

#include <algorithm>

namespace eui = engine::ui;

// Grows from 0.4 to 1.12 in the first 70% of the entry, then comes back to 1, so the pieces meet
// without a jump. At t = 0.105, u is 0.35 and the scale 0.76; on the way out, at t = 1.15, it is
// 1.075. The min holds it at 1.15 after the end.
float UIPopupStartEffect::ScaleAt(float t) {
    if (t < kInSeconds) {
        const float u = t / kInSeconds;
        return u < 0.7f ? 0.4f + (1.12f - 0.4f) * (u / 0.7f) : 1.12f - 0.12f * ((u - 0.7f) / 0.3f);
    }
    if (t < kInSeconds + kHoldSeconds) {
        return 1.0f;
    }
    return 1.0f + 0.15f * std::min(1.0f, (t - kInSeconds - kHoldSeconds) / kOutSeconds);
}

// Full opacity is reached half way through the entry, at 0.15 seconds, while the banner is still
// growing; at t = 0.075 alpha is 0.5. The exit falls linearly, and the max keeps late times from
// going below 0.
float UIPopupStartEffect::AlphaAt(float t) {
    if (t < kInSeconds) {
        return std::min(1.0f, t / (kInSeconds * 0.5f));
    }
    if (t < kInSeconds + kHoldSeconds) {
        return 1.0f;
    }
    return std::max(0.0f, 1.0f - (t - kInSeconds - kHoldSeconds) / kOutSeconds);
}

void UIPopupStartEffect::OnEnable() {
    const auto level = Data::Level::GetLevelData(Data::Ingame::level);
    // A level without data counts as not hard and gets the ordinary banner.
    const bool hard = level && level->isHard;
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(hard ? m_spriteHard : m_spriteStart);
        // A native width of 0 would collapse the icon, so in that case its current size stays.
        if (icon->NativeSize().x > 0.0f) {
            icon->SetNativeSize();
        }
    }
    IngameText::SetRaw(
        m_textLevel.Get(),
        engine::Format("{0} {1}", TranslateManager::Instance().GetTranslateText(TranslateKeys::kLevel),
                       Data::Ingame::level));
    StartRoutine(Play());
}

engine::Routine UIPopupStartEffect::Play() {
    SoundManager::Cues().Play("boxPopup");
    engine::Node* banner = m_objBanner.Get();
    auto* group = banner ? banner->GetBehaviour<eui::CanvasGroup>() : nullptr;
    float t = 0.0f;
    while (t < Length()) {
        if (banner) {
            const float s = ScaleAt(t);
            banner->SetLocalScale({s, s, 1.0f});
        }
        if (group) {
            group->alpha = AlphaAt(t);
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->ClosePopup(this);
    }
}

void UIPopupStartEffect::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupStartEffect", &UIPopupStartEffect::Build);
}

engine::Node* UIPopupStartEffect::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = tree.CreateNode("UIPopupStartEffect", parent);
    eui::RectOf(root)->Stretch();
    auto* view = root->AddBehaviour<UIPopupStartEffect>();
    view->m_spriteStart = ArtPaths::UI::kBannerStart;
    view->m_spriteHard = ArtPaths::UI::kBannerHard;
    engine::Node* banner = eui::CreateRectNode(root, "Banner", {0.0f, 120.0f}, {600.0f, 260.0f});
    banner->AddBehaviour<eui::CanvasGroup>();
    view->m_objBanner = banner;
    eui::Image* icon = SceneLayout::Panel(banner, "Icon", {}, {600.0f, 200.0f}, ArtPaths::UI::kBannerStart);
    icon->raycastTarget = false;
    view->m_imgIcon = icon;
    eui::Text* level = SceneLayout::Label(banner, "Level", {0.0f, -130.0f}, {400.0f, 60.0f}, "", 44.0f,
                                          engine::Color::White(), true);
    level->wrap = false;
    view->m_textLevel = level;
    return root;
}
