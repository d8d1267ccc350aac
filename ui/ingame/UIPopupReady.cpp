/*
 * Runs the popup shown before an attempt, from setting up the level's record to entering the game
 * scene or leaving. OnEnable calls InitData first, then fills the start items and turns the map's
 * columns into preview rows, which a routine gives to the scroll list one frame later. The list
 * then calls back through GetCellCount, CreateCell and SetCellData to fill its cells. Play and the
 * ad reward both end in StartGame, while closing drops the chosen start items. Three flags, for
 * starting, closing and ad showing, keep these ways out from overlapping. Build creates the node
 * tree and fills the references that the other methods use.
 */
#include "ui/ingame/UIPopupReady.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/RewardAd.h"
#include "ui/ingame/UIReadyItem.h"
#include "ui/ingame/UIReadyScrollBlocks.h"

#include <algorithm>
#include <string>

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;
namespace K = TranslateKeys;
namespace R = ArtPaths::Result;
using D = Data::Ingame;

namespace {
// Build centres the preview at y 200 and puts the buttons down to y -488, so a change of this
// height means placing those children again.
constexpr Vector2 kPanelSize{640.0f, 1160.0f};
// The viewport is 560 wide while rows are built 520 wide (kPreviewWidth), which leaves 40 units
// beside the bricks.
constexpr Vector2 kPreviewSize{560.0f, 560.0f};
constexpr int kOpenIndex = 100;  // far past the end: the preview opens at the lowest rows
}  // namespace

// The order matters: the flags and listeners come first, then InitData builds the record, and only
// then do the items, texts and preview rows read from it.
void UIPopupReady::OnEnable() {
    PopupBaseAnimation::OnEnable();
    SoundManager::Cues().Play("startPopup");
    // Resets all three guards, because a popup enabled again would otherwise ignore its buttons
    // after an earlier start or close.
    m_isStarting = m_isClosing = m_isAdShowing = false;
    // The callbacks hold this reference instead of a bare pointer and test Get() on each call, so
    // one that arrives after the popup is gone does nothing.
    engine::Ref<UIPopupReady> self(this);
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupReady* p = self.Get()) {
            p->SetTranslate();
        }
    });
    // The state passed in is ignored, because RefreshAdMarker asks the manager for the current
    // one.
    m_adToken = AdManager::Instance().AddEventChangeRewardState([self](REWARD_AD_STATE) {
        if (UIPopupReady* p = self.Get()) {
            p->RefreshAdMarker();
        }
    });
    // A level without a map is logged and the popup still opens. With no line taller than three
    // tiles the preview simply has no rows.
    if (!Controller::Ingame::InitData()) {
        engine::Log::Error(engine::Format("ready: level {0} has no map", D::level));
    }
    for (int i = 0; i < 3; ++i) {
        if (UIReadyItem* item = m_arrayItem[static_cast<std::size_t>(i)].Get()) {
            // The slot number becomes the item type, and OnClickStartItem turns the type back into
            // a slot number, so the first three START_ITEM_TYPE values must stay in slot order.
            item->m_type = static_cast<START_ITEM_TYPE>(i);
            item->m_actionClick = [self](START_ITEM_TYPE type) {
                if (UIPopupReady* p = self.Get()) {
                    p->OnClickStartItem(type);
                }
            };
            item->Draw();
        }
    }
    SetTranslate();
    BuildTileData();
    RefreshAdMarker();
    // Must follow BuildTileData, since the routine uses m_lineCount to choose where the list
    // opens.
    StartRoutine(LoadPreview());
}

void UIPopupReady::OnDisable() {
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    // Asks first whether the manager exists, so that disabling the popup does not call Instance()
    // when there is none.
    if (AdManager::HasInstance()) {
        AdManager::Instance().RemoveEventChangeRewardState(m_adToken);
    }
    m_languageToken = 0;
    m_adToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

// Turns columns into rows. The map stores one tile array per column, while the list needs one per
// row. With 11 columns whose tallest has 13 tiles, this gives 13 - 3 = 10 rows of 11 entries, and
// row 0 holds the tiles at y = 3.
void UIPopupReady::BuildTileData() {
    m_tileData.clear();
    const auto& lines = D::m_arrayLineTiles;
    int height = 0;
    for (const auto& line : lines) {
        height = std::max(height, static_cast<int>(line.arrayTiles.size()));
    }
    // A map of three rows or fewer gives 0 here and not a negative count, which assign would turn
    // into a huge size.
    m_lineCount = std::max(0, height - 3);
    m_tileData.assign(static_cast<std::size_t>(m_lineCount), {});
    for (int i = 0; i < m_lineCount; ++i) {
        auto& row = m_tileData[static_cast<std::size_t>(i)];
        row.resize(lines.size());
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const auto& column = lines[j].arrayTiles;
            const auto y = static_cast<std::size_t>(i + 3);
            // Columns may differ in length, so a place above the end of a short one becomes
            // nullptr and each row still has one entry per column.
            row[j] = y < column.size() ? column[y] : nullptr;
        }
    }
}

engine::Routine UIPopupReady::LoadPreview() {
    // Puts the first reload in the frame after OnEnable. The list reference is therefore looked up
    // after the wait, not before it.
    co_await engine::NextFrame();
    if (eui::ScrollList* list = m_scroll.Get()) {
        list->SetDataSource(this);
        list->ReloadData();
        // Cells run from the highest row down, so a large index means a low row. With 10 rows this
        // jumps to min(100, 9) = 9, and RowOfCell(9) is row 0, the lowest in the preview. With no
        // rows the inner max keeps the index at 0.
        list->JumpToIndex(std::min(kOpenIndex, std::max(0, m_lineCount - 1)));
    }
}

float UIPopupReady::GetCellHeight(int) {
    // Cell height equals the width of one column, which keeps bricks square: 520 / 11 is about
    // 47.3. The fallback of 11 also prevents a division by zero when mapX is not set.
    const int columns = D::mapX > 0 ? D::mapX : 11;
    return kPreviewWidth / static_cast<float>(columns);
}

Node* UIPopupReady::CreateCell(Node* content) {
    return UIReadyScrollBlocks::Build(content, kPreviewWidth)->node();
}

void UIPopupReady::SetCellData(Node* cell, int index) {
    auto* row = cell ? cell->GetBehaviour<UIReadyScrollBlocks>() : nullptr;
    // Cell 0 shows the top row: with 10 rows it maps to row 9, which is map row 12. An index
    // outside the rows leaves the cell as it was.
    const int r = RowOfCell(index);
    if (row && r >= 0 && r < m_lineCount) {
        row->SetData(m_tileData[static_cast<std::size_t>(r)]);
    }
}

// Runs on opening and again on each language change. SetRaw gets text that is already translated
// and put together, while Set gets a translation key.
void UIPopupReady::SetTranslate() {
    const TranslateManager& tr = TranslateManager::Instance();
    IngameText::SetRaw(m_textTitle.Get(),
                       engine::Format("{0} {1}", tr.GetTranslateText(K::kLevel), D::level));
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 28.0f);
    }
    IngameText::SetRaw(m_textAddBall.Get(), engine::Format("{0} +50", tr.GetTranslateText(K::kBalls)));
    if (eui::Text* t = m_textAddBall.Get()) {
        TextFit::Fit(*t, 36.0f, 22.0f);
    }
    IngameText::Set(m_textPlay.Get(), K::kPlay);
    if (eui::Text* t = m_textPlay.Get()) {
        TextFit::Fit(*t, 52.0f, 28.0f);
    }
    // The new label may have another width, so the ad icon has to be placed again after every
    // change of text.
    StartRoutine(PlaceAdIcon());
}

// Centres icon and label as one group on the ad button. With a 60 wide icon and a text of 200, the
// icon goes to -103 and the text to 33, so the group spans -133 to 133 with a gap of 6.
engine::Routine UIPopupReady::PlaceAdIcon() {
    co_await engine::NextFrame();
    eui::Image* icon = m_imgAdIcon.Get();
    eui::Text* text = m_textAddBall.Get();
    if (!icon || !text) {
        co_return;
    }
    // Caps the measured width at the label's box, so a long translation cannot push the icon
    // further out than the box allows. At the full 280 the icon sits at -143, still inside the 400
    // wide button.
    const float textWidth = std::min(text->preferredWidth(), text->rectTransform()->size().x);
    icon->rectTransform()->SetAnchoredPosition({-(textWidth * 0.5f) - 3.0f, 0.0f});
    text->rectTransform()->SetAnchoredPosition({icon->rectTransform()->size().x * 0.5f + 3.0f, 0.0f});
}

void UIPopupReady::RefreshAdMarker() {
    if (Node* marker = m_objNoAds.Get()) {
        // The marker shows in every state but LOAD_SUCCESS. It does not disable the button:
        // OnClickAds makes no check of the load state.
        marker->SetActive(AdManager::Instance().GetRewardState() != REWARD_AD_STATE::LOAD_SUCCESS);
    }
}

void UIPopupReady::StartGame() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene(SceneClass{"SceneGame"}, true);
        ui->CloseAllPopup();
    }
}

// The guard drops taps made during the opening animation and after another way out was taken. The
// flag is set before StartGame so that a second tap cannot start the scene twice.
void UIPopupReady::OnClickPlay() {
    if (!IsOpenComplete() || m_isStarting || m_isClosing || m_isAdShowing) {
        return;
    }
    m_isStarting = true;
    StartGame();
}

void UIPopupReady::OnClickAds() {
    if (!IsOpenComplete() || m_isStarting || m_isClosing || m_isAdShowing) {
        return;
    }
    // The helper receives the flag as a member pointer and the reward callback receives the popup,
    // so the code below uses p and captures nothing.
    ShowRewardAdFor(this, &UIPopupReady::m_isAdShowing, [](UIPopupReady& p) {
        if (p.m_isStarting) {
            return;
        }
        AnalyticsManager::Instance().ShowRewardAds(engine::Format("bonus_ball_{0}", D::level),
                                                   engine::Format("{0:D4}", D::level));
        // Set before StartGame, so the extra balls are already granted when the game scene is
        // requested.
        Controller::Ingame::SetAddBallWithAds(true);
        p.m_isStarting = true;
        p.StartGame();
    });
}

void UIPopupReady::OnClickClose() {
    if (!IsOpenComplete() || m_isStarting || m_isClosing || m_isAdShowing) {
        return;
    }
    SoundManager::Cues().Play("button");
    // Also tells OnCompleteCloseAniamtion that the player backed out. StartGame closes the popup
    // without setting it.
    m_isClosing = true;
    Close();
    Controller::Ingame::RemoveStartItem();
}

// Tapping toggles the choice. Bomb maps and locked items ignore the tap, and an item with none
// left leads to the shop instead of being chosen.
void UIPopupReady::OnClickStartItem(START_ITEM_TYPE type) {
    if (!IsOpenComplete() || D::isBombMap) {
        return;
    }
    UIReadyItem* item = m_arrayItem[static_cast<std::size_t>(type)].Get();
    if (!item || !item->isUnlocked()) {
        return;
    }
    if (item->count() <= 0) {
        IngameLayout::OpenOrNotice("UIPopupItemShop", K::kItemShopTitle);
        return;
    }
    Controller::Ingame::SetFirstUseItem(type, !item->isChosen());
}

void UIPopupReady::AndroidBackKey() {
    OnClickClose();
}

void UIPopupReady::OnCompleteCloseAniamtion() {
    // Copied before the base call, so nothing that call does to the popup can change the decision
    // below.
    const bool closedByPlayer = m_isClosing;
    PopupBaseAnimation::OnCompleteCloseAniamtion();
    // Closed without playing over a released field: the way out is the title, not an empty field.
    if (closedByPlayer && D::m_state == GAME_STATE::Release) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->SetScene(SceneClass{"SceneTitle"}, true);
        }
    }
}

void UIPopupReady::AddButtonEvent() {
    // Clears old wires first, so calling this twice does not make one tap run a handler twice.
    RemoveButtonEvent();
    m_wires.Add(this, m_btnPlay, &UIPopupReady::OnClickPlay);
    m_wires.Add(this, m_btnAds, &UIPopupReady::OnClickAds);
    m_wires.Add(this, m_btnClose, &UIPopupReady::OnClickClose);
}

void UIPopupReady::RemoveButtonEvent() {
    m_wires.Clear();
}

void UIPopupReady::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupReady", &UIPopupReady::Build);
}

Node* UIPopupReady::Build(engine::SceneTree& tree, Node* parent) {
    IngamePopupFrame frame = IngamePopupFrame::Build(tree, parent, "UIPopupReady", kPanelSize, true);
    Node* p = frame.panel;
    auto* view = frame.root->AddBehaviour<UIPopupReady>();
    view->m_textTitle = frame.title;
    view->m_btnClose = frame.AddCloseButton("close");

    // The preview: the level's field in small, inside a frame like the play field's walls.
    eui::Image* back = SceneLayout::Panel(p, "PreviewFrame", {0.0f, 200.0f},
                                          kPreviewSize + Vector2{24.0f, 24.0f}, R::kPreviewFrame);
    back->SetSliced({30.0f, 30.0f, 30.0f, 30.0f});
    back->raycastTarget = false;
    Node* viewport = eui::CreateRectNode(p, "Preview", {0.0f, 200.0f}, kPreviewSize);
    auto* hit = viewport->AddBehaviour<eui::Image>();
    // The image is invisible but remains a raycast target, unlike the frame behind it, so drags
    // land on the viewport.
    hit->color = Color::Clear();  // catches the drags that scroll it
    viewport->AddBehaviour<eui::Mask>();
    view->m_scroll = viewport->AddBehaviour<eui::ScrollList>();

    // Start items under the preview.
    for (int i = 0; i < 3; ++i) {
        // Gives x = -170, 0 and 170. The pads are 140 wide, so 30 units stay free between
        // neighbours.
        const Vector2 at{(static_cast<float>(i) - 1.0f) * 170.0f, -200.0f};
        Node* n = eui::CreateRectNode(p, "startItem" + std::to_string(i), at, {140.0f, 140.0f});
        auto* item = n->AddBehaviour<UIReadyItem>();
        eui::Image* pad = SceneLayout::Panel(n, "Pad", {}, {140.0f, 140.0f}, R::kStartItemPad);
        item->m_btn = pad->node()->AddBehaviour<eui::Button>();
        // The pad, which carries the button, takes the same name as its parent node, so a search
        // by name can meet either one.
        pad->node()->SetName("startItem" + std::to_string(i));
        item->m_objDefaultPad = eui::CreateRectNode(pad->node(), "Default", {}, {1.0f, 1.0f});
        eui::Image* active =
            SceneLayout::Panel(pad->node(), "Active", {}, {140.0f, 140.0f}, R::kStartItemActive);
        active->raycastTarget = false;
        item->m_imgActivePad = active;
        eui::Image* icon = SceneLayout::Panel(pad->node(), "Icon", {0.0f, 6.0f}, {96.0f, 96.0f}, "");
        icon->raycastTarget = false;
        item->m_imgIcon = icon;
        // Count and Plus overlap in the lower right corner, and Lock covers the icon. All are
        // created here and handed to the item, whose Draw runs in OnEnable.
        eui::Text* count = SceneLayout::Label(pad->node(), "Count", {34.0f, -46.0f}, {80.0f, 40.0f}, "x0",
                                              28.0f, Color::White(), true);
        count->wrap = false;
        item->m_textCount = count;
        eui::Image* plus =
            SceneLayout::Panel(pad->node(), "Plus", {44.0f, -44.0f}, {44.0f, 44.0f}, ArtPaths::UI::kIconPlus);
        plus->raycastTarget = false;
        item->m_objPlus = plus->node();
        eui::Image* lock =
            SceneLayout::Panel(pad->node(), "Lock", {0.0f, 12.0f}, {64.0f, 64.0f}, ArtPaths::UI::kLock);
        lock->raycastTarget = false;
        item->m_objLock = lock->node();
        eui::Text* openLevel = SceneLayout::Label(pad->node(), "OpenLevel", {0.0f, -44.0f}, {130.0f, 36.0f},
                                                  "", 24.0f, Color::FromHex(0xD8DBF5), true);
        openLevel->wrap = false;
        item->m_textOpenLevel = openLevel;
        eui::Image* check = SceneLayout::Panel(pad->node(), "Check", {46.0f, 46.0f}, {48.0f, 48.0f},
                                               ArtPaths::UI::kCheckmark);
        check->raycastTarget = false;
        item->m_objCheck = check->node();
        view->m_arrayItem[static_cast<std::size_t>(i)] = item;
    }

    eui::Text* play = nullptr;
    view->m_btnPlay = SceneLayout::ButtonWithLabel(p, "play", {0.0f, -358.0f}, {460.0f, 120.0f},
                                                   ArtPaths::UI::kButtonPrimary, "", &play);
    play->color = Color::FromHex(0x3A1E05);
    view->m_textPlay = play;

    eui::Text* addBall = nullptr;
    view->m_btnAds = SceneLayout::ButtonWithLabel(p, "ad", {0.0f, -488.0f}, {400.0f, 100.0f},
                                                  ArtPaths::Popup::kButtonAd, "", &addBall);
    // Narrows the label to 280 of the button's 400 units to leave room for the icon. PlaceAdIcon
    // reads this width as its upper limit.
    eui::RectOf(addBall->node())->SetSize({280.0f, 70.0f});
    addBall->color = Color::FromHex(0x0C3B1F);
    addBall->wrap = false;
    view->m_textAddBall = addBall;
    eui::Image* adIcon =
        SceneLayout::Panel(view->m_btnAds->node(), "Icon", {}, {60.0f, 60.0f}, ArtPaths::UI::kIconAd);
    adIcon->raycastTarget = false;
    view->m_imgAdIcon = adIcon;
    // A child of the ad icon, so it moves along when PlaceAdIcon shifts the icon.
    eui::Image* noAd =
        SceneLayout::Panel(adIcon->node(), "NoAd", {22.0f, 20.0f}, {34.0f, 34.0f}, ArtPaths::UI::kNoAd);
    noAd->raycastTarget = false;
    view->m_objNoAds = noAd->node();

    frame.AddAnimation();
    return frame.root;
}
