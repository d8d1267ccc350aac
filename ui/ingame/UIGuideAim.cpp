/*
 * Plays a looping hand gesture that demonstrates aiming. OnEnable places the view over the launch
 * point and turns on the direction line; Update then alternates between Sweep, which moves the
 * hand and drags the line along, and Fade, which makes it vanish while growing. The phase comes
 * from m_elapsed alone.
 */
#include "ui/ingame/UIGuideAim.h"

#include "balls/GameBallManager.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eui = engine::ui;

float UIGuideAim::HeightCurve(float v) {
    // Half a sine wave: 0 at both ends and 1 in the middle, so the hand rises and comes back down.
    return std::sin(std::numbers::pi_v<float> * std::clamp(v, 0.0f, 1.0f));
}

float UIGuideAim::FadeCurve(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return c * c;
}

void UIGuideAim::OnEnable() {
    m_elapsed = 0.0f;
    PlaceAtLaunch();
    if (m_ballManager) {
        m_ballManager->SetActiveDirectionLine(true, false);
    }
    Sweep(0.0f);
}

void UIGuideAim::PlaceAtLaunch() {
    eui::RectTransform* rect = node()->GetBehaviour<eui::RectTransform>();
    eui::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!rect || !parent || !m_ballManager || !m_camera) {
        return;
    }
    // Goes from world to screen to the parent's local space, since the ball and this view live in
    // different coordinates. It is done once per enable, so a later move of the launch point is
    // not followed.
    const engine::Vector3 s = m_camera->WorldToScreenPoint(m_ballManager->m_startBallPosi);
    const engine::Vector2 local = parent->ScreenToLocal({s.x, s.y});
    node()->SetLocalPosition({local.x, local.y + kAboveLaunch, 0.0f});
}

void UIGuideAim::Sweep(float v) {
    engine::Node* hand = m_hand.Get();
    if (!hand) {
        return;
    }
    if (auto* group = hand->GetBehaviour<eui::CanvasGroup>()) {
        // Undoes what the previous Fade left behind, a transparent hand at double size.
        group->alpha = 1.0f;
    }
    hand->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Over one sweep x runs from -110 to 110, y rises from -200 to -180 and returns, and the tilt
    // turns from 15 to -15 degrees.
    hand->SetLocalPosition(
        {220.0f * v - 110.0f, -200.0f + 20.0f * std::clamp(HeightCurve(v), 0.0f, 1.0f), 0.0f});
    hand->SetLocalEulerAngles({0.0f, 0.0f, 15.0f - 30.0f * v});
    if (m_ballManager && m_camera) {
        // The fingertip is the picture's top left corner.
        eui::RectTransform* r = hand->GetBehaviour<eui::RectTransform>();
        const engine::Vector2 tip = r ? r->LocalToScreen({r->rect().min.x, r->rect().max.y})
                                      : engine::ui::WorldToScreen(hand->position());
        const engine::Vector3 world = m_camera->ScreenToWorldPoint({tip.x, tip.y, 0.0f});
        // Z is forced to 0 to keep the aim point in the plane of the field.
        m_ballManager->SetDirectLine({world.x, world.y, 0.0f}, true);
    }
}

void UIGuideAim::Fade(float v) {
    engine::Node* hand = m_hand.Get();
    if (!hand) {
        return;
    }
    const float c = std::clamp(FadeCurve(v), 0.0f, 1.0f);
    if (auto* group = hand->GetBehaviour<eui::CanvasGroup>()) {
        // Halfway through, c is 0.25: the alpha is 0.75 and the scale 1.25.
        group->alpha = 1.0f - c;
    }
    hand->SetLocalScale({1.0f + c, 1.0f + c, 1.0f});
}

void UIGuideAim::Update() {
    m_elapsed += engine::Time::deltaTime();
    const float cycle = kSweepTime + kFadeTime;
    // With a cycle of 2 seconds, 2.5 wraps to 0.5 and sweeps at one half, while 3.5 wraps to 1.5
    // and fades at one half.
    const float t = std::fmod(m_elapsed, cycle);
    if (t < kSweepTime) {
        Sweep(t / kSweepTime);
    } else {
        Fade((t - kSweepTime) / kFadeTime);
    }
}
