/*
 * Shows one shop row, either for buying an item or for getting it by watching an ad. The count on
 * display, m_shown, is kept apart from the owned count in the save: SetData and ShowCount set it
 * at once, while CountUp lets Update raise it step by step with a small pop. m_wait drives this:
 * below zero means idle, otherwise it is the time left to the next step.
 */
#include "ui/meta/UIItemShopItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/SpriteManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/MetaPopup.h"

#include <algorithm>

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

// The ad flag should match the one given to Build, which decides the parts the row has. A null
// record is stored, but the row's parts are left as they are.
void UIItemShopItem::SetData(std::shared_ptr<ItemData> item, bool ad) {
    data = std::move(item);
    isAd = ad;
    if (!data) {
        return;
    }
    if (eui::Button* b = m_button.Get()) {
        // The name carries the kind and the index: item 3 gives \"buy3\" or \"ad3\".
        b->node()->SetName(engine::Format(ad ? "ad{0}" : "buy{0}", data->index));
    }
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(SpriteManager::GetItemPath(data->type));
    }
    if (eui::Button* b = m_button.Get()) {
        // The buy row plays its own sound: the gem sound on a purchase, the button sound otherwise.
        b->clickSound = ad ? "button" : "";
    }
    ShowCount();
    SetTranslate();
}

int UIItemShopItem::ownedCount() const {
    // Without a record or its save entry the count is 0, so callers need no checks of their own.
    return data && data->saveData ? data->saveData->count : 0;
}

void UIItemShopItem::SetTranslate() {
    if (!data) {
        return;
    }
    // Ad rows are built without a name label, and SetText returns early for a null one.
    MetaLayout::SetText(m_textName.Get(), data->name, 30.0f, 18.0f);
    if (isAd) {
        MetaLayout::SetText(m_textWatch.Get(), "Normal163", 26.0f, 16.0f);
    }
}

void UIItemShopItem::ShowCount() {
    // An ad row shows a fixed 1 in place of the owned count.
    m_shown = isAd ? 1 : ownedCount();
    // This also ends a count-up in progress, as the new number is already the final one.
    m_wait = -1.0f;
    m_pop = 0.0f;
    Draw();
}

void UIItemShopItem::CountUp() {
    if (isAd) {
        return;
    }
    if (ownedCount() < m_shown) {
        ShowCount();  // spent elsewhere: no count-down show
    } else if (ownedCount() > m_shown && m_wait < 0.0f) {
        // Zero makes the first step fall in the next Update, with no delay before it.
        m_wait = 0.0f;
    }
}

void UIItemShopItem::SetNoAd(bool noAd) {
    if (eui::Image* img = m_imgNoAd.Get()) {
        img->node()->SetActive(isAd && noAd);
    }
}

void UIItemShopItem::Update() {
    // Unscaled time keeps the count moving while the game's time scale is zero.
    const float dt = engine::Time::unscaledDeltaTime();
    if (m_pop > 0.0f) {
        // m_pop runs from 1 to 0 over kCountStep, which takes the label from 1.35 times its size
        // back to 1, about when the next step is due.
        m_pop = std::max(0.0f, m_pop - dt / kCountStep);
        if (eui::Text* t = m_textCount.Get()) {
            const float s = 1.0f + 0.35f * m_pop;
            t->node()->SetLocalScale({s, s, 1.0f});
        }
    }
    if (m_wait < 0.0f) {
        return;
    }
    m_wait -= dt;
    if (m_wait > 0.0f) {
        return;
    }
    // At most one step is made per Update, however long the frame. From 2 shown and 5 owned the
    // label goes 3, 4, 5, with kCountStep between the steps, and then m_wait returns to -1.
    if (m_shown < ownedCount()) {
        ++m_shown;
        m_pop = 1.0f;  // "ItemAddAnimation"
        Draw();
    }
    m_wait = m_shown < ownedCount() ? kCountStep : -1.0f;
}

void UIItemShopItem::Draw() {
    if (eui::Text* t = m_textCount.Get()) {
        m_buffer = engine::Format("x{0}", m_shown);
        t->text = m_buffer;
    }
    // Ad rows have no price label, and the price needs a record, so both are checked.
    if (eui::Text* t = m_textPrice.Get(); t && data) {
        t->text = engine::Format("{0}", data->price);
    }
}

UIItemShopItem* UIItemShopItem::Build(Node* parent, bool ad) {
    namespace L = IngameLayout;
    eui::Image* pad = SceneLayout::Panel(parent, ad ? "ad" : "buy", {}, {290.0f, ad ? 250.0f : 330.0f},
                                         ArtPaths::Meta::kItemPad);
    pad->SetSliced({44.0f, 44.0f, 44.0f, 44.0f});
    pad->raycastTarget = false;
    Node* n = pad->node();
    auto* view = n->AddBehaviour<UIItemShopItem>();
    view->isAd = ad;
    // The two kinds differ in their parts: a buy row has a name and a gem price whose panel is the
    // button, an ad row has a watch label and an ad button with the no-ad mark. The members left
    // unset are why the other methods test what Get returns.
    if (!ad) {
        view->m_textName = L::Label(n, "Name", {0.0f, 128.0f}, {260.0f, 40.0f}, 30.0f, Color::White(), true);
        view->m_imgIcon = L::Picture(n, "Icon", {0.0f, 36.0f}, {128.0f, 128.0f}, "");
        view->m_textCount =
            L::Label(n, "Count", {70.0f, -20.0f}, {110.0f, 44.0f}, 36.0f, L::kStarColour, true);
        eui::Image* price =
            SceneLayout::Panel(n, "Price", {0.0f, -104.0f}, {220.0f, 80.0f}, ArtPaths::Meta::kPriceButton);
        view->m_button = price->node()->AddBehaviour<eui::Button>();
        L::Picture(price->node(), "Gem", {-50.0f, 4.0f}, {46.0f, 46.0f}, ArtPaths::Field::kGem);
        view->m_textPrice =
            L::Label(price->node(), "Label", {22.0f, 4.0f}, {110.0f, 50.0f}, 36.0f, L::kTextDark, true);
    } else {
        view->m_imgIcon = L::Picture(n, "Icon", {-80.0f, 40.0f}, {96.0f, 96.0f}, "");
        view->m_textCount = L::Label(n, "Count", {-20.0f, 8.0f}, {90.0f, 40.0f}, 32.0f, L::kStarColour, true);
        view->m_textWatch =
            L::Label(n, "Watch", {60.0f, 50.0f}, {150.0f, 64.0f}, 26.0f, Color::White(), true);
        // The watch text is translated and its box is just 150 wide, so it may break into lines.
        view->m_textWatch->wrap = true;
        eui::Image* button =
            SceneLayout::Panel(n, "adButton", {0.0f, -70.0f}, {240.0f, 84.0f}, ArtPaths::Popup::kButtonAd);
        view->m_button = button->node()->AddBehaviour<eui::Button>();
        L::Picture(button->node(), "AdIcon", {0.0f, 4.0f}, {64.0f, 64.0f}, ArtPaths::UI::kIconAd);
        view->m_imgNoAd =
            L::Picture(button->node(), "NoAd", {84.0f, 22.0f}, {40.0f, 40.0f}, ArtPaths::UI::kNoAd);
    }
    return view;
}
