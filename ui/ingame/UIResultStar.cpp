/*
 * Runs one star through its three looks: SetData picks which of the pad, the arriving star and the
 * glow are visible, and for the flying state it starts Appear, which moves the star in frame by
 * frame. When the flight ends, Appear itself switches to the glow, fires the particles and passes
 * the star's index to the callback, so a caller can chain the next star from there.
 */
#include "ui/ingame/UIResultStar.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Particles.h"
#include "ui/SoundManager.h"

#include <algorithm>

namespace {
void Show(const engine::Ref<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) {
        node->SetActive(active);
    }
}
}  // namespace

void UIResultStar::SetData(int index, STAR_STATE state, std::function<void(int)> actionAppearComplete) {
    m_index = index;
    m_state = state;
    // A flight still running from an earlier call would otherwise swap the nodes and fire its old
    // callback over the new state.
    StopAllRoutines();
    Show(m_objPad, state != STAR_STATE::WAIT_EFFECT);
    Show(m_objAppear, state == STAR_STATE::APEAR_EFFECT);
    Show(m_objGlow, state == STAR_STATE::WAIT_EFFECT);
    if (engine::ui::Particles* p = m_particle.Get()) {
        p->node()->SetActive(false);
    }
    if (engine::Node* glow = m_objGlow.Get()) {
        glow->SetLocalScale(engine::Vector3::One());
    }
    if (state == STAR_STATE::APEAR_EFFECT) {
        StartRoutine(Appear(std::move(actionAppearComplete)));
    }
}

engine::Routine UIResultStar::Appear(std::function<void(int)> actionAppearComplete) {
    engine::Node* star = m_objAppear.Get();
    auto* image = star ? star->GetBehaviour<engine::ui::Image>() : nullptr;
    float t = 0.0f;
    bool landed = false;
    // Drops in large and settles into its socket with a small bounce.
    while (t < kSettleAt) {
        const float u = std::min(t / kLandingAt, 1.0f);
        // The scale falls from 2.4 to 1 at landing, faster towards the end because u is squared.
        // The bounce after it is a parabola over k: 1 at both ends and 1.15 halfway, at 0.4 s.
        float s = 2.4f - 1.4f * u * u;
        if (t > kLandingAt) {
            const float k = (t - kLandingAt) / (kSettleAt - kLandingAt);
            s = 1.0f + 0.15f * (1.0f - k) * k * 4.0f;
        }
        if (star) {
            star->SetLocalScale({s, s, 1.0f});
            star->SetLocalEulerAngles({0.0f, 0.0f, (1.0f - u) * -40.0f});
        }
        if (image) {
            image->color.a = std::min(1.0f, u * 1.6f);
        }
        if (!landed && t >= kLandingAt) {
            landed = true;
            SoundManager::Cues().Play("starLanding");
        }
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    // One long frame can carry t from below 0.3 past 0.5 and end the loop before the landing
    // check; the cue is then played here.
    if (!landed) {
        SoundManager::Cues().Play("starLanding");
    }
    m_state = STAR_STATE::WAIT_EFFECT;
    Show(m_objPad, false);
    Show(m_objAppear, false);
    Show(m_objGlow, true);
    if (engine::ui::Particles* p = m_particle.Get()) {
        p->node()->SetActive(true);
        p->Play();
    }
    if (actionAppearComplete) {
        actionAppearComplete(m_index);
    }
}
