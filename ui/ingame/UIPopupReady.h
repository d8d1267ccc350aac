#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/ScrollList.h"
#include "services/IAdsManager.h"
#include "tables/TableEnums.h"
#include "ui/ButtonWires.h"
#include "ui/PopupBaseAnimation.h"

#include <array>
#include <memory>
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
struct GameTileData;
class UIReadyItem;

// Before a retry or the next level: the level's number, a scrolling preview of its bricks (the
// three lowest rows left out, opening toward the bottom), the start items, play, and 50 extra balls
// for a rewarded ad. Opening it builds the attempt's in-game record.
class UIPopupReady : public PopupBaseAnimation, public engine::ui::ScrollListSource {
public:
    static constexpr float kPreviewWidth = 520.0f;

    int m_lineCount = 0;
    std::vector<std::vector<std::shared_ptr<GameTileData>>> m_tileData;

    engine::Ref<engine::ui::ScrollList> m_scroll;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textAddBall;
    engine::Ref<engine::ui::Text> m_textPlay;
    engine::Ref<engine::ui::Image> m_imgAdIcon;
    engine::Ref<engine::Node> m_objNoAds;
    engine::Ref<engine::ui::Button> m_btnPlay;
    engine::Ref<engine::ui::Button> m_btnAds;
    engine::Ref<engine::ui::Button> m_btnClose;
    std::array<engine::Ref<UIReadyItem>, 3> m_arrayItem;

    // Builds the preview rows from the attempt's record: row i is map row i + 3.
    void BuildTileData();
    // The preview row that cell d shows (the highest row first).
    int RowOfCell(int d) const { return m_lineCount - 1 - d; }

    void OnClickPlay();
    void OnClickAds();
    void OnClickClose();
    void OnClickStartItem(START_ITEM_TYPE type);

    int GetCellCount() override { return m_lineCount; }
    float GetCellHeight(int index) override;
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

    void OnEnable() override;
    void OnDisable() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;
    void OnCompleteCloseAniamtion() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void SetTranslate();
    void RefreshAdMarker();
    void StartGame();
    engine::Routine LoadPreview();
    engine::Routine PlaceAdIcon();

    ButtonWires m_wires;
    engine::Event::Token m_languageToken = 0;
    IAdsManager::Token m_adToken = 0;
    bool m_isStarting = false;
    bool m_isClosing = false;
    bool m_isAdShowing = false;
};
