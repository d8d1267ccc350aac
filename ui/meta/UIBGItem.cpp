/*
 * Shows one background as a framed, clickable cell. Build creates the parts without a picture,
 * SetData attaches a record and its icon, and Refresh derives the look from the record and the
 * user's save. Nothing about the look is cached, so after a background is opened or selected a
 * call to Refresh is enough to bring the cell up to date.
 */
#include "ui/meta/UIBGItem.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/SpriteManager.h"
#include "ui/TranslateManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/MetaPopup.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

void UIBGItem::SetData(std::shared_ptr<BackgroundData> bg) {
    data = std::move(bg);
    if (data) {
        if (eui::Button* b = m_button.Get()) {
            // The button's node is renamed to match the record, so a cell reused for index 4
            // becomes \"bg4\".
            b->node()->SetName(engine::Format("bg{0}", data->index));
        }
        if (eui::Image* icon = m_imgIcon.Get()) {
            icon->SetSprite(SpriteManager::GetBGIconPath(data->index));
        }
    }
    Refresh();
}

bool UIBGItem::IsSelected() const {
    const auto& save = Data::User::userData.saveData;
    // IsOpen comes first because it also checks data for null, before data->index is read. A
    // closed background does not count as selected even if the save names it.
    return IsOpen() && save && save->selectBG == data->index;
}

void UIBGItem::Refresh() {
    // A cell without a record keeps its present look; the lines below read data without further
    // checks.
    if (!data) {
        return;
    }
    // The two flags give three looks: closed is greyed with the lock, open but not selected offers
    // the use label, and selected has the mark and its own frame. Selected implies open, so the
    // lock and the mark do not show together.
    const bool open = IsOpen();
    const bool selected = IsSelected();
    if (eui::Image* frame = m_imgFrame.Get()) {
        frame->sprite = selected ? ArtPaths::Meta::kThumbFrameSelected : ArtPaths::Meta::kThumbFrame;
    }
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->color = open ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1.0f};
    }
    if (eui::Image* pad = m_imgNamePad.Get()) {
        pad->color.a = open ? 1.0f : 0.3f;
    }
    if (eui::Image* lock = m_imgLock.Get()) {
        lock->node()->SetActive(!open);
    }
    if (eui::Image* mark = m_imgSelected.Get()) {
        mark->node()->SetActive(selected);
    }
    if (eui::Text* use = m_textUse.Get()) {
        use->node()->SetActive(open && !selected);
        MetaLayout::SetText(use, "Normal56", 28.0f, 16.0f);
    }
    // The translated word is joined with the number here, so the finished text goes through SetRaw
    // instead of being looked up as a key; an opening level of 30 gives the word followed by
    // \"30\".
    MetaLayout::SetRaw(
        m_textLevel.Get(),
        engine::Format("{0} {1}", TranslateManager::Instance().GetTranslateText("Normal23"), data->openLevel),
        26.0f, 16.0f);
}

UIBGItem* UIBGItem::Build(Node* parent) {
    namespace L = IngameLayout;
    eui::Image* frame = SceneLayout::Panel(parent, "bg", {}, {300.0f, 440.0f}, ArtPaths::Meta::kThumbFrame);
    frame->SetSliced({40.0f, 40.0f, 40.0f, 40.0f});
    Node* n = frame->node();
    auto* view = n->AddBehaviour<UIBGItem>();
    view->m_imgFrame = frame;
    // The button is on the frame's own node, so the cell as a whole is the click target and
    // SetData's rename applies to the cell itself.
    view->m_button = n->AddBehaviour<eui::Button>();
    view->m_imgIcon = L::Picture(n, "Icon", {0.0f, 34.0f}, {252.0f, 336.0f}, "");
    view->m_imgIcon->preserveAspect = true;
    view->m_imgLock = L::Picture(n, "Lock", {0.0f, 40.0f}, {72.0f, 84.0f}, ArtPaths::UI::kLock);
    view->m_imgSelected =
        L::Picture(n, "Selected", {118.0f, 188.0f}, {56.0f, 56.0f}, ArtPaths::Meta::kClearedMarker);
    eui::Image* pad = L::Picture(n, "NamePad", {0.0f, -176.0f}, {260.0f, 56.0f}, ArtPaths::Meta::kNamePad);
    view->m_imgNamePad = pad;
    view->m_textLevel =
        L::Label(pad->node(), "Level", {0.0f, 2.0f}, {240.0f, 44.0f}, 26.0f, Color::White(), true);
    view->m_textUse = L::Label(n, "Use", {0.0f, -120.0f}, {240.0f, 40.0f}, 28.0f, L::kStarColour, true);
    return view;
}
