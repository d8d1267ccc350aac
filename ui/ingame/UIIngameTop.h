#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

// The top bar: level, score with its count-up, the star gauge and marks, pause, ball shop, the
// gem balance (the gem shop's button) and the panel of gems still flying to it.
class UIIngameTop : public engine::Behaviour {
public:
    static constexpr const char* kName = "UIIngameTop";
    static constexpr float kBarHeight = 150.0f;

    float m_maxGaugeValue = 346.0f;     // gauge width at the third star
    float m_secondGaugeValue = 220.0f;  // at the second

    engine::Ref<engine::ui::Text> m_textLevel;
    engine::Ref<engine::ui::Text> m_textScore;
    engine::Ref<engine::ui::Text> m_textGem;
    engine::Ref<engine::ui::Text> m_textGemPanel;
    engine::Ref<engine::ui::RectTransform> m_gaugeFill;
    std::array<engine::Ref<engine::Node>, 3> m_objStars;
    engine::Ref<engine::Node> m_objGemPanel;
    engine::Ref<engine::ui::CanvasGroup> m_groupGemPanel;
    engine::Ref<engine::Node> m_objNewBallAlert;
    engine::Ref<engine::ui::Button> m_btnPause;
    engine::Ref<engine::ui::Button> m_btnBallShop;
    engine::Ref<engine::ui::Button> m_btnGemShop;

    // Builds the bar under `parent` (a rect stretched over the safe area).
    static UIIngameTop* Build(engine::Node* parent);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ChangeScore();
    void ChangeIngameGem();
    void ChangeGem();
    void ChangeLanguage();
    void ChangeNewBallAlert();
    void OnClickPause();
    void OnClickBallShop();
    void OnClickShop();

    // Gauge width for a score (the fill's width, canvas units).
    float GaugeWidth(int score) const;
    int shownScore() const { return m_shownScore; }
    bool isCounting() const { return m_countT >= 0.0f; }

private:
    void ShowScore(int value);
    void ShowStar(int index);
    void StartSlide(float toX, float toAlpha, float delay, float moveTime, float fadeTime);

    std::array<engine::Event::Token, 5> m_tokens{};
    std::array<engine::Event::Token, 3> m_clickTokens{};
    int m_runTurn = -1;  // the turn a run's line shows
    int m_prevScore = -1;
    int m_shownScore = -1;
    int m_countStart = 0;
    float m_countT = -1.0f;  // count-up progress 0..1; negative while idle
    std::string m_scoreText;
    bool m_gemPanelShown = false;
    // The gem panel's slide and fade (linear, game time).
    float m_slideDelay = 0.0f;
    float m_slideElapsed = -1.0f;
    float m_slideFromX = 0.0f;
    float m_slideToX = 0.0f;
    float m_slideMoveTime = 0.0f;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeTime = 0.0f;
};
