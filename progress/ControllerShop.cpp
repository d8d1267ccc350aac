/*
 * Keeps the owned, selected and open flags of balls and backgrounds in their save records.
 * Shop::Init grants the balls before it repairs the selection, because the fallback selection
 * takes only balls in state GET. Entries without save data are skipped throughout.
 */
#include "progress/ControllerShop.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "progress/ProgressRecords.h"

namespace Controller {

void Shop::Init() {
    CheckOpenBall();
    CheckGetAndSelect();
}

void Shop::CheckOpenBall() {
    bool changed = false;
    for (const auto& ball : Data::Ball::ballDatas) {
        // Only balls not yet owned count as a change, so a repeated run fires no event.
        if (ball && ball->saveData && ball->saveData->state != BALL_STATE::GET) {
            ball->saveData->state = BALL_STATE::GET;
            changed = true;
        }
    }
    if (changed) {
        m_eventChangeNewBallAlert.Fire();
    }
}

void Shop::CheckGetAndSelect() {
    bool selected = false;
    for (const auto& ball : Data::Ball::ballDatas) {
        if (!ball || !ball->saveData || !ball->saveData->isSelect) {
            continue;
        }
        // The first selected ball stays and later ones are cleared: flags 0,1,0,1 become 0,1,0,0.
        if (selected) {
            ball->saveData->isSelect = false;
        }
        selected = true;
    }
    if (selected) {
        return;
    }
    for (const auto& ball : Data::Ball::ballDatas) {
        if (ball && ball->saveData && ball->saveData->state == BALL_STATE::GET) {
            ball->saveData->isSelect = true;
            return;
        }
    }
}

void Shop::SelectBall(int index) {
    const std::shared_ptr<BallData> chosen = Data::Ball::GetBallData(index);
    // Clearing every flag for an unknown index would leave no ball in use.
    if (!chosen || !chosen->saveData) {
        engine::Log::Warning(engine::Format("progress: no ball {0} to select", index));
        return;
    }
    // Clearing the whole table first leaves one selected ball even if several were flagged before.
    for (const auto& ball : Data::Ball::ballDatas) {
        if (ball && ball->saveData) {
            ball->saveData->isSelect = false;
        }
    }
    chosen->saveData->isSelect = true;
    m_eventChangeBall.Fire();
}

void Background::CheckOpenBG(int level) {
    bool opened = false;
    for (const auto& bg : Data::Background::backgroundDatas) {
        // The isOpen test keeps a background from being queued twice: one with openLevel 10 opens
        // at level 10 and is passed over at level 11.
        if (bg && bg->saveData && !bg->saveData->isOpen && bg->openLevel <= level) {
            bg->saveData->isOpen = true;
            Data::Background::listOpenBG.push_back(bg);
            opened = true;
        }
    }
    if (opened) {
        m_eventChangeBackground.Fire();
    }
}

void Background::ChangeBG(const BackgroundData& bg) {
    if (!bg.saveData || !bg.saveData->isOpen) {
        return;
    }
    if (SaveUserData* user = progress::UserSave()) {
        // The user save holds the background's index, not a reference to its record.
        user->selectBG = bg.index;
        m_eventChangeBackground.Fire();
    }
}

}  // namespace Controller
