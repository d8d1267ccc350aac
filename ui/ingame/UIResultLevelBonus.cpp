/*
 * Shows progress towards the level clear reward and pays it out on a press. The count lives in
 * Controller::Reward, and its change event redraws the gauge. ShowLevelClearEffect animates the
 * latest step, assuming the count already includes the level just cleared. Five clears fill the
 * gauge, and counts beyond that are kept but not drawn wider.
 */
#include "ui/ingame/UIResultLevelBonus.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Particles.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerLevel.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/UIPopupRewardEffect.h"

#include <algorithm>

int UIResultLevelBonus::Count() {
    return Controller::Reward::GetClearRewardGauge();
}

// A count of 3 gives three fifths of the full width; 7 is held at the full width.
float UIResultLevelBonus::GaugeWidth(int count) {
    return std::clamp(kGaugeWidth * static_cast<float>(count) / 5.0f, 0.0f, kGaugeWidth);
}

void UIResultLevelBonus::OnEnable() {
    IngameText::SetRaw(m_textReward.Get(), std::to_string(kReward));
    engine::Ref<UIResultLevelBonus> self(this);
    m_rewardToken = Controller::Reward::m_eventChangeRewardClearCount.Add([self] {
        if (UIResultLevelBonus* b = self.Get()) {
            b->ChangeLevelGauge(Count());
        }
    });
    // Added once and kept through OnDisable, so enabling again does not double the handler.
    if (engine::ui::Button* b = m_btnReward.Get(); b && m_clickToken == 0) {
        m_clickToken = b->onClick.Add([self] {
            if (UIResultLevelBonus* v = self.Get()) {
                v->OnClickReward();
            }
        });
    }
    ChangeLevelGauge(Count());
}

void UIResultLevelBonus::OnDisable() {
    Controller::Reward::m_eventChangeRewardClearCount.Remove(m_rewardToken);
    m_rewardToken = 0;
}

void UIResultLevelBonus::ChangeLevelGauge(int count) {
    if (engine::ui::Image* g = m_imgGauge.Get()) {
        const float w = GaugeWidth(count);
        // An empty gauge is hidden, because the width set below never drops under 32 and would
        // show as progress.
        g->node()->SetActive(w > 0.5f);
        g->rectTransform()->SetWidth(std::max(w, 32.0f));
    }
    // The label uses the raw count, so with 7 clears it reads 7/5 beside a full bar.
    const std::string label = engine::Format(
        "{0} {1}/{2}", TranslateManager::Instance().GetTranslateText(TranslateKeys::kLevel), count, 5);
    IngameText::SetRaw(m_textGauge.Get(), label);
    if (engine::Node* a = m_objAlert.Get()) {
        a->SetActive(count > 4);
    }
    if (engine::Node* l = m_objLight.Get()) {
        l->SetActive(count > 4);
    }
}

void UIResultLevelBonus::ShowLevelClearEffect() {
    const int k = Count();
    // From 6 on the bar was already full before this clear, so there is no step to animate.
    if (k >= 6) {
        if (engine::Node* a = m_objAlert.Get()) {
            a->SetActive(true);
        }
        return;
    }
    StartRoutine(Fill(k));
}

engine::Routine UIResultLevelBonus::Fill(int k) {
    SoundManager::Cues().Play("levelClearRewardGage");
    // Starts one clear back: for k = 3 the bar grows from two fifths to three fifths in 0.3 real
    // seconds.
    const float from = kGaugeWidth * static_cast<float>(k - 1) / 5.0f;
    const float to = kGaugeWidth * static_cast<float>(k) / 5.0f;
    float t = 0.0f;
    while (t < 0.3f) {
        if (engine::ui::Image* g = m_imgGauge.Get()) {
            const float w = from + (to - from) * (t / 0.3f);
            g->node()->SetActive(w > 0.5f);
            g->rectTransform()->SetWidth(std::max(w, 32.0f));
        }
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    // The loop ends without drawing the exact end width; this sets it, along with the label, alert
    // and light.
    ChangeLevelGauge(k);
    // Exactly 5 is the clear that fills the gauge, so the extra sound marks that moment.
    if (k == 5) {
        SoundManager::Cues().Play("gemstoneLanding");
    }
}

void UIResultLevelBonus::OnClickReward() {
    SoundManager::Cues().Play("button");
    if (Count() < 5) {
        return;
    }
    // A refused claim ends here, so the reward popup opens only after a successful one.
    if (!Controller::Reward::GetClearReward()) {
        return;
    }
    // Read after the claim, so anything it changed in the save is included. A value of 3 makes the
    // tag "stagereward_15".
    const auto& save = Data::User::userData.saveData;
    const int claimed = save ? save->rewardClearLevel : 0;
    UIManager* ui = UIManager::Instance();
    if (auto* popup = ui ? ui->OpenPopup<UIPopupRewardEffect>() : nullptr) {
        popup->SetData(REWARD_TYPE::GEM, kReward, engine::Format("stagereward_{0}", 5 * claimed), true, 0, 0,
                       {});
    }
}
