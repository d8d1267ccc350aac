#include "effects/EffectStartItem.h"

#include "effects/EffectParticles.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "field/EffectArt.h"
#include "util/EasingCurve.h"
#include "util/Tween.h"

#include <string>

void EffectStartItem::Awake() {
    for (int i = 0; i < kIconCount; ++i) {
        m_icons[static_cast<std::size_t>(i)] = node()->Find("Icon" + std::to_string(i));
    }
    engine::Node* particles = node()->Find("Particles");
    m_particles = particles ? particles->GetBehaviour<EffectParticles>() : nullptr;
}

int EffectStartItem::shownIcon() const {
    for (int i = 0; i < kIconCount; ++i) {
        if (engine::Node* icon = m_icons[static_cast<std::size_t>(i)]; icon && icon->activeSelf()) {
            return i;
        }
    }
    return -1;
}

void EffectStartItem::ShowIcon(int index) {
    for (int i = 0; i < kIconCount; ++i) {
        if (engine::Node* icon = m_icons[static_cast<std::size_t>(i)]) {
            icon->SetActive(i == index);
        }
    }
}

void EffectStartItem::Play(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to,
                           OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
    m_onComplete = std::move(onComplete);
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kIconCount) {
        engine::Log::Warning("start item effect: no icon for start item " + std::to_string(index));
    }
    ShowIcon(index);
    if (m_particles) {
        m_particles->Stop();
    }
    node()->SetPosition(from);
    node()->SetLocalScale(engine::Vector3::One());
    StartRoutine(Run(token, from, to));
}

engine::Routine EffectStartItem::Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to) {
    using Util::EASING_TYPE;
    using Util::EasingCurve;
    const engine::Vector3 big{3.0f, 3.0f, 1.0f};
    co_await engine::WaitForSeconds(0.2f);
    engine::Routine swell =
        Util::Tween::TweenScale(node(), engine::Vector3::One(), big, 0.4f, EASING_TYPE::linear, nullptr);
    co_await std::move(swell);
    engine::Routine fly = Util::Tween::TweenFloat(
        0.0f, 1.0f, 0.5f, false, EASING_TYPE::linear, nullptr, [this, from, to, big](float t) {
            node()->SetPosition({EasingCurve::Linear(from.x, to.x, t),
                                 EasingCurve::EaseOutCubic(from.y, to.y, t),
                                 EasingCurve::Linear(from.z, to.z, t)});
            node()->SetLocalScale(EasingCurve::Linear(big, engine::Vector3::One(), t));
        });
    co_await std::move(fly);
    if (m_sound) {
        m_sound->Play("gemstoneLanding");
    }
    engine::Routine land = Util::Tween::TweenScalePingPong(node(), engine::Vector3::One(), {1.2f, 1.2f, 1.0f},
                                                           0.2f, false, EASING_TYPE::linear, nullptr);
    co_await std::move(land);
    ShowIcon(-1);
    if (m_particles) {
        m_particles->Play(EffectArt::kStar, 0.7f, 0.5f);
    }
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
    if (!IsRun(token)) {
        co_return;
    }
    co_await engine::WaitForSeconds(1.0f);
    if (IsRun(token)) {
        End();
    }
}
