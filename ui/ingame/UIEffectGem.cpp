/*
 * Flies a fixed set of gem images from one point to another and pays out the gems they stand for.
 * ShowEffect resets the pooled images and starts Run, which launches one Fly routine per image at
 * short intervals. Only the Fly of the last image plays the landing effects, changes the gem
 * counts and calls the callbacks.
 */
#include "ui/ingame/UIEffectGem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Particles.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerUser.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/ingame/UIBurst.h"
#include "util/EasingCurve.h"

#include <algorithm>
#include <string>

using engine::Vector2;
namespace eui = engine::ui;

float UIEffectGem::ScaleAt(float u) {
    // Both halves meet at 1.5 for u = 0.5; a quarter of the way gives 1.25 and three quarters
    // gives 1.15.
    return u < 0.5f ? 1.0f + 0.5f * (2.0f * u) : 1.5f - 0.7f * (2.0f * u - 1.0f);
}

Vector2 UIEffectGem::Bezier(Vector2 a, Vector2 control, Vector2 b, float t) {
    const float s = 1.0f - t;
    return {s * s * a.x + 2.0f * s * t * control.x + t * t * b.x,
            s * s * a.y + 2.0f * s * t * control.y + t * t * b.y};
}

void UIEffectGem::EnsureGems() {
    // The images are made together, so the first one stands for the whole set and later calls
    // reuse it.
    if (m_arrayGem[0].Get()) {
        return;
    }
    for (int i = 0; i < kGemCount; ++i) {
        eui::Image* gem =
            SceneLayout::Panel(node(), "Gem" + std::to_string(i), {}, {48.0f, 48.0f}, ArtPaths::Field::kGem);
        gem->raycastTarget = false;
        m_arrayGem[static_cast<std::size_t>(i)] = gem;
    }
    m_particleArrive = UIBurst::Add(node(), "Arrive", {}, engine::Color::FromHex(0x3DF0FF), 16);
}

void UIEffectGem::ShowEffect(int gemCount, Vector2 startPosi, Vector2 target,
                             std::function<void()> onCompletePopup, std::function<void()> onComplete) {
    EnsureGems();
    for (auto& gem : m_arrayGem) {
        gem->node()->SetActive(false);
    }
    if (eui::Particles* p = m_particleArrive.Get()) {
        p->node()->SetActive(false);
        p->rectTransform()->SetAnchoredPosition(target);
    }
    m_gem = gemCount;
    m_landed = 0;
    // Routines of an earlier burst would go on moving the same images, so they are stopped before
    // the new run starts.
    StopAllRoutines();
    StartRoutine(Run(startPosi, target, std::move(onCompletePopup), std::move(onComplete)));
}

engine::Routine UIEffectGem::Run(Vector2 startPosi, Vector2 target, std::function<void()> onCompletePopup,
                                 std::function<void()> onComplete) {
    for (int i = 0; i < kGemCount; ++i) {
        const bool last = i == kGemCount - 1;
        // Only the last flight receives the callbacks; the others get empty functions.
        StartRoutine(
            Fly(i, startPosi, target, last, last ? onCompletePopup : nullptr, last ? onComplete : nullptr));
        co_await engine::WaitForSeconds(kInterval);
    }
}

engine::Routine UIEffectGem::Fly(int index, Vector2 startPosi, Vector2 target, bool last,
                                 std::function<void()> onCompletePopup, std::function<void()> onComplete) {
    eui::Image* gem = m_arrayGem[static_cast<std::size_t>(index)].Get();
    engine::Rng& rng = UIBurst::Random();
    // The control point lies up to 400 left of the origin and 500 to 700 below the start, so each
    // gem bends along its own path. From a start at y 100 it falls between -600 and -400.
    const Vector2 control{-rng.Range(0.0f, 400.0f), startPosi.y - rng.Range(500.0f, 700.0f)};
    const float seconds = rng.Range(1.0f, 1.2f);
    gem->node()->SetActive(true);
    float t = 0.0f;
    while (t < seconds) {
        const float u = std::min(t / seconds, 1.0f);
        // Easing applies to the position only; the scale below follows plain time.
        const float eased = Util::EasingCurve::GetValue(0.0f, 1.0f, u, Util::EASING_TYPE::easeInOutSine);
        gem->rectTransform()->SetAnchoredPosition(Bezier(startPosi, control, target, eased));
        const float s = ScaleAt(u);
        gem->node()->SetLocalScale({s, s, 1.0f});
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    gem->node()->SetActive(false);
    ++m_landed;
    // `last` marks the gem launched last. Flight times are drawn per gem, so an earlier one can
    // still be in the air here.
    if (!last) {
        co_return;
    }
    SoundManager::Cues().Play("gemstoneLanding");
    if (eui::Particles* p = m_particleArrive.Get()) {
        p->node()->SetActive(true);
        p->Play();
    }
    if (m_gem > 0) {
        // The whole amount leaves the pending count and enters the balance in one step, whatever
        // the number of images. Zeroing m_gem afterwards marks it as paid.
        Controller::User::AddPrevGem(-m_gem);
        Controller::User::AddGem(m_gem);
        m_gem = 0;
    }
    // The gems are already credited by now; the pause only delays the callbacks, onComplete first
    // and onCompletePopup after it.
    co_await engine::WaitForSeconds(0.5f);
    if (onComplete) {
        onComplete();
    }
    if (onCompletePopup) {
        onCompletePopup();
    }
}
