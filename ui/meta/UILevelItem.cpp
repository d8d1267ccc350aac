/*
 * Draws one level of the level list from its record and saved state, and animates the shine of an
 * open level. Build creates the nodes once and keeps references to them; SetData can then be
 * called again and again to show other levels, and it rewrites each part that depends on the
 * level, so nothing of the previous one stays visible. The state stored by SetData decides which
 * markers are active, and Update reads the shine's active flag rather than the state itself.
 */
#include "ui/meta/UILevelItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/ingame/IngameLayout.h"

#include <charconv>
#include <cmath>

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

namespace {
constexpr float kPad = 108.0f;
constexpr float kShinePeriod = 2.4f;
}  // namespace

// A record without save data hides the tile just as a null one does. The number then drops to 0,
// while the state keeps its last value, so state() means something only on a tile that is shown.
void UILevelItem::SetData(const LevelData* level) {
    const bool shown = level && level->saveData;
    node()->SetActive(shown);
    if (!shown) {
        m_level = 0;
        return;
    }
    m_level = level->level;
    m_state = level->saveData->state;
    char buffer[16];
    // Ten characters hold the largest int, 2147483647. No terminator is written, so the text is
    // taken from the range up to `end`.
    auto [end, ec] = std::to_chars(buffer, buffer + 10, m_level);
    (void)ec;
    if (eui::Text* t = m_textLevel.Get()) {
        t->text.assign(buffer, end);
        t->color.a = m_state == LOCK_STATE::CLOSE ? 0.5f : 1.0f;
    }
    // The button's name is the driver's handle: "level" and the number, in place.
    char name[24] = "level";
    // The digits start at index 5, over the terminator of "level"; for level 12 the name is
    // "level12" and its length, 7, comes from nameEnd.
    auto [nameEnd, nameEc] = std::to_chars(name + 5, name + sizeof(name), m_level);
    (void)nameEc;
    if (eui::Button* b = m_button.Get()) {
        b->node()->SetName(std::string_view(name, static_cast<std::size_t>(nameEnd - name)));
    }
    if (eui::Image* pad = m_imgPad.Get()) {
        switch (m_state) {
            case LOCK_STATE::OPEN:
                pad->sprite = ArtPaths::UI::kLevelPadOpen;
                break;
            case LOCK_STATE::COMPLETE:
                pad->sprite = ArtPaths::UI::kLevelPadComplete;
                break;
            default:
                pad->sprite = ArtPaths::Meta::kLevelPadLocked;
                break;
        }
    }
    if (Node* holder = m_objStarHolder.Get()) {
        holder->SetActive(m_state != LOCK_STATE::OPEN);
    }
    for (int i = 0; i < 3; ++i) {
        if (eui::Image* star = m_imgStars[static_cast<std::size_t>(i)].Get()) {
            // With 2 stars saved, stars 0 and 1 are full and star 2 is empty.
            star->sprite = i < level->saveData->star ? ArtPaths::UI::kStarFull : ArtPaths::UI::kStarEmpty;
        }
    }
    if (eui::Image* img = m_imgCleared.Get()) {
        img->node()->SetActive(m_state == LOCK_STATE::COMPLETE);
    }
    if (eui::Image* img = m_imgHard.Get()) {
        img->node()->SetActive(level->isHard);
    }
    if (eui::Image* img = m_imgLock.Get()) {
        img->node()->SetActive(m_state == LOCK_STATE::CLOSE);
    }
    if (eui::Image* img = m_imgShine.Get()) {
        img->node()->SetActive(m_state == LOCK_STATE::OPEN);
    }
}

void UILevelItem::Update() {
    eui::Image* shine = m_imgShine.Get();
    if (!shine || !shine->node()->activeSelf()) {
        return;
    }
    // The remainder keeps the time within one period however long the tile runs, and unscaled time
    // keeps the shine moving while the game's time scale is 0.
    m_shineTime = std::fmod(m_shineTime + engine::Time::unscaledDeltaTime(), kShinePeriod);
    // A quick sweep across the pad, then a rest.
    const float t = m_shineTime / 0.6f;
    // During the first 0.6 s x runs from -108 to 108, passing 0 at 0.3 s. For the remaining 1.8 s
    // the shine is parked at 216, well outside the 96 wide clip.
    const float x = t < 1.0f ? -kPad + 2.0f * kPad * t : 2.0f * kPad;
    eui::RectOf(shine->node())->SetAnchoredPosition({x, 0.0f});
}

UILevelItem* UILevelItem::Build(Node* parent) {
    namespace L = IngameLayout;
    Node* root = eui::CreateRectNode(parent, "Tile", {}, {kPad, kPad + 16.0f});
    auto* view = root->AddBehaviour<UILevelItem>();
    eui::Image* pad =
        SceneLayout::Panel(root, "level", {0.0f, 8.0f}, {kPad, kPad}, ArtPaths::UI::kLevelPadClose);
    view->m_imgPad = pad;
    view->m_button = pad->node()->AddBehaviour<eui::Button>();
    Node* clip = eui::CreateRectNode(pad->node(), "ShineClip", {}, {kPad - 12.0f, kPad - 12.0f});
    clip->AddBehaviour<eui::Mask>();
    clip->AddBehaviour<eui::Image>()->color = Color::Clear();
    // The clear image lies over the pad, so it is taken out of raycasts to leave touches to the
    // button beneath.
    clip->GetBehaviour<eui::Image>()->raycastTarget = false;
    view->m_imgShine = L::Picture(clip, "Shine", {-kPad, 0.0f}, {34.0f, kPad}, ArtPaths::Meta::kShine);
    view->m_textLevel =
        L::Label(pad->node(), "Number", {0.0f, 6.0f}, {kPad, 52.0f}, 42.0f, Color::White(), true);
    Node* holder = eui::CreateRectNode(root, "StarHolder", {0.0f, -44.0f}, {96.0f, 32.0f});
    L::Picture(holder, "Back", {}, {96.0f, 32.0f}, ArtPaths::Meta::kStarHolder);
    for (int i = 0; i < 3; ++i) {
        // The three stars sit at x = -28, 0 and 28, which centres them on the holder.
        view->m_imgStars[static_cast<std::size_t>(i)] =
            L::Picture(holder, "Star", {(static_cast<float>(i) - 1.0f) * 28.0f, 1.0f}, {26.0f, 26.0f},
                       ArtPaths::UI::kStarEmpty);
    }
    view->m_objStarHolder = holder;
    view->m_imgCleared =
        L::Picture(root, "Cleared", {40.0f, 52.0f}, {36.0f, 36.0f}, ArtPaths::Meta::kClearedMarker);
    view->m_imgLock = L::Picture(root, "Lock", {40.0f, 50.0f}, {28.0f, 33.0f}, ArtPaths::UI::kLock);
    view->m_imgHard = L::Picture(root, "Hard", {-40.0f, 52.0f}, {40.0f, 40.0f}, ArtPaths::Meta::kHardMarker);
    return view;
}
