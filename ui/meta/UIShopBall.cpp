/*
 * Draws one ball entry of the shop and answers whether its ball is owned or in use. Build creates
 * the parts once, and SetData then binds a ball to them, as often as the entry is reused. Refresh
 * derives the whole look from the bound ball, so it must write both the on and the off state of
 * each part; otherwise traces of the previous ball would remain.
 */
#include "ui/meta/UIShopBall.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/SpriteManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/MetaPopup.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

namespace {
constexpr const char* kUseKey = "Normal56";
constexpr const char* kSizeKey = "Normal54";
constexpr const char* kBallsKey = "Normal75";
}  // namespace

// The node is renamed with each ball, so index 7 makes it "ball7". A null ball leaves the old name
// and picture in place, because Refresh returns early.
void UIShopBall::SetData(std::shared_ptr<BallData> ball) {
    data = std::move(ball);
    if (data) {
        node()->SetName(engine::Format("ball{0}", data->index));
    }
    Refresh();
}

// A ball without a save record counts as not owned.
bool UIShopBall::IsOwned() const {
    return data && data->saveData && data->saveData->state == BALL_STATE::GET;
}

bool UIShopBall::IsSelected() const {
    // IsOwned comes first because it also proves that data and saveData can be dereferenced.
    return IsOwned() && data->saveData->isSelect;
}

void UIShopBall::Refresh() {
    if (!data) {
        return;
    }
    const bool owned = IsOwned();
    const bool selected = IsSelected();
    if (eui::Image* pad = m_imgPad.Get()) {
        pad->SetSprite(selected ? ArtPaths::Meta::kBallPadSelected : ArtPaths::Meta::kBallPad);
        pad->color.a = owned ? 1.0f : 0.5f;
    }
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(SpriteManager::GetBallIconPath(data->index));
        // 96 is the size Build gives the icon; it is set again here so an entry that was selected
        // shrinks back.
        const float size = selected ? 112.0f : 96.0f;
        eui::RectOf(icon->node())->SetSize({size, size});
        icon->color.a = owned ? 1.0f : 0.45f;
    }
    if (eui::Image* mark = m_imgSelected.Get()) {
        mark->node()->SetActive(selected);
    }
    if (eui::Image* lock = m_imgLock.Get()) {
        lock->node()->SetActive(!owned);
    }
    if (eui::Text* use = m_textUse.Get()) {
        // Together with the two tests above, this shows one of three parts: the marker when
        // selected, the lock when not owned, the use label otherwise.
        use->node()->SetActive(owned && !selected);
        MetaLayout::SetText(use, kUseKey, 26.0f, 16.0f);
    }
    for (int i = 0; i < kSizeMarkers; ++i) {
        if (eui::Image* dot = m_imgSizes[static_cast<std::size_t>(i)].Get()) {
            // A size of 2 fills the first two dots and leaves the third empty; sizes above
            // kSizeMarkers look the same as 3.
            dot->SetSprite(i < data->size ? ArtPaths::Meta::kSizeDot : ArtPaths::Meta::kSizeDotEmpty);
        }
    }
    MetaLayout::SetText(m_textSize.Get(), kSizeKey, 20.0f, 14.0f);
    const TranslateManager& tr = TranslateManager::Instance();
    MetaLayout::SetRaw(m_textAddBall.Get(),
                       engine::Format("{0} +{1}", tr.GetTranslateText(kBallsKey), data->addBallCount), 22.0f,
                       14.0f);
    if (eui::Button* b = m_button.Get()) {
        b->interactable = owned;
    }
}

// The button sits on the pad's own node, which is also the entry's root, so positioning or hiding
// that node affects the whole entry.
UIShopBall* UIShopBall::Build(Node* parent) {
    namespace L = IngameLayout;
    eui::Image* pad = SceneLayout::Panel(parent, "ball", {}, {200.0f, 240.0f}, ArtPaths::Meta::kBallPad);
    pad->SetSliced({40.0f, 40.0f, 40.0f, 40.0f});
    Node* n = pad->node();
    auto* view = n->AddBehaviour<UIShopBall>();
    view->m_imgPad = pad;
    view->m_button = n->AddBehaviour<eui::Button>();
    view->m_imgIcon = L::Picture(n, "Icon", {0.0f, 34.0f}, {96.0f, 96.0f}, "");
    view->m_imgSelected =
        L::Picture(n, "Selected", {68.0f, 90.0f}, {48.0f, 48.0f}, ArtPaths::Meta::kClearedMarker);
    view->m_imgLock = L::Picture(n, "Lock", {0.0f, 34.0f}, {64.0f, 64.0f}, ArtPaths::UI::kLock);
    view->m_textUse = L::Label(n, "Use", {0.0f, -30.0f}, {180.0f, 32.0f}, 26.0f, L::kStarColour, true);
    view->m_textSize = L::Label(n, "Size", {-44.0f, -62.0f}, {90.0f, 26.0f}, 20.0f, L::kTextSoft, false);
    for (int i = 0; i < kSizeMarkers; ++i) {
        view->m_imgSizes[static_cast<std::size_t>(i)] =
            L::Picture(n, "SizeMark", {20.0f + 24.0f * static_cast<float>(i), -62.0f}, {20.0f, 20.0f},
                       ArtPaths::Meta::kSizeDotEmpty);
    }
    view->m_textAddBall =
        L::Label(n, "AddBall", {0.0f, -92.0f}, {180.0f, 28.0f}, 22.0f, Color::White(), true);
    return view;
}
