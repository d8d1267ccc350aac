#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "ui/ButtonWires.h"
#include "ui/PopupBaseAnimation.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Particles;
class Text;
}  // namespace engine::ui
class GameManager;
class UIGem;
class UIResultCharacter;
class UIResultLevelBonus;
class UIResultStar;

// The end of every attempt: after a clear the stars (only the new ones fly in), a cheering
// character and the way to the next level; after a loss a sad character and a retry. Closing it
// releases the field and opens the ready popup for the next attempt.
class UIPopupResult : public PopupBaseAnimation {
public:
    enum class CLOSE_TYPE { RETRY = 0, NEXT = 1 };
    static constexpr float kStarInterval = 0.28f;
    static constexpr int kReviewLevel = 15;

    CLOSE_TYPE m_closeType = CLOSE_TYPE::RETRY;
    std::array<engine::Ref<UIResultStar>, 3> m_arrayUIStars;
    // Two cheer after a clear, the third is sad after a loss.
    std::array<engine::Ref<UIResultCharacter>, 3> m_arrayCharacter;
    engine::Ref<UIResultLevelBonus> m_levelBonus;
    engine::Ref<engine::ui::Particles> m_dust;
    engine::Ref<engine::Node> m_objShine;
    engine::Ref<engine::Node> m_counterAnchor;
    engine::Ref<UIGem> m_gem;

    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textLevel;
    engine::Ref<engine::ui::Text> m_textComment;
    engine::Ref<engine::ui::Text> m_textNext;
    engine::Ref<engine::ui::Text> m_textRetryClear;
    engine::Ref<engine::ui::Text> m_textRetryFail;
    engine::Ref<engine::ui::Text> m_textRank;
    engine::Ref<engine::ui::Text> m_textPass;
    engine::Ref<engine::ui::Button> m_btnNext;
    engine::Ref<engine::ui::Button> m_btnRetryClear;
    engine::Ref<engine::ui::Button> m_btnRetryFail;
    engine::Ref<engine::ui::Button> m_btnRank;
    engine::Ref<engine::ui::Button> m_btnPass;
    engine::Ref<engine::Node> m_objPassAlert;

    bool isClear() const { return m_isClear; }
    int commentNumber() const { return m_commentNumber; }
    int characterIndex() const { return m_characterIndex; }
    // Whether the star effect has run to its end (immediately true when nothing flies in).
    bool isStarEffectDone() const { return m_starsDone; }

    void OnClickNext();
    void OnClickRetry();
    void OnClickRank();
    void OnClickPass();

    void OnEnable() override;
    void OnDisable() override;
    void OnCompleteOpenAniamtion() override;
    void OnCompleteCloseAniamtion() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    GameManager* Round() const;
    void SetTranslate();
    void RefreshPassAlert();
    engine::Routine StarEffect(int from, int to, bool firstClear);
    void CheckReview();

    ButtonWires m_wires;
    engine::Event::Token m_languageToken = 0;
    engine::Event::Token m_passToken = 0;
    bool m_isClear = false;
    bool m_starsDone = true;
    bool m_closing = false;
    int m_commentNumber = 0;
    int m_characterIndex = 0;
};
