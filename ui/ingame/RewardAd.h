#pragma once

#include "engine/core/Ref.h"
#include "services/AdManager.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngamePopupFrame.h"

#include <utility>

// A popup's rewarded ad: a notice when none is loaded; otherwise `*showing` stays set while the ad
// is up, a close without the reward clears it, and the reward runs `onReward` on the popup if the
// popup still lives (ads finish after their caller may have gone).
template <class Popup, class OnReward>
void ShowRewardAdFor(Popup* popup, bool Popup::*showing, OnReward onReward) {
    AdManager& ads = AdManager::Instance();
    if (ads.GetRewardState() != REWARD_AD_STATE::LOAD_SUCCESS) {
        IngameText::ShowNotice(TranslateKeys::kNoticeTitle, TranslateKeys::kNoAdMessage);
        return;
    }
    popup->*showing = true;
    engine::Ref<Popup> self(popup);
    ads.ShowReward(
        REWARD_AD_TYPE::NORMAL, {},
        [self, showing] {
            if (Popup* p = self.Get()) {
                p->*showing = false;
            }
        },
        [self, onReward = std::move(onReward)] {
            if (Popup* p = self.Get()) {
                onReward(*p);
            }
        });
}
