#include "effects/EffectScore.h"

#include "engine/core/Node.h"
#include "engine/render/TextRenderer.h"
#include "util/EasingCurve.h"
#include "util/Move.h"
#include "util/Tween.h"

void EffectScore::Awake() {
    m_textNode = node()->Find("Text");
    m_text = m_textNode ? m_textNode->GetBehaviour<engine::TextRenderer>() : nullptr;
    if (m_text) {
        m_alpha = m_text->color.a;
    }
}

const std::string& EffectScore::text() const {
    static const std::string empty;
    return m_text ? m_text->text : empty;
}

void EffectScore::Play(int score) {
    const std::uint32_t token = BeginPlay();
    if (m_text) {
        m_text->text = std::to_string(score);
        m_text->color.a = m_alpha;
    }
    if (m_textNode) {
        m_textNode->SetLocalScale(engine::Vector3::One());
        m_textNode->SetLocalPosition({0.0f, 0.2f, 0.0f});
    }
    StartRoutine(Run(token));
}

engine::Routine EffectScore::Run(std::uint32_t token) {
    using Util::EASING_TYPE;
    if (m_textNode) {
        co_await Util::Move::MoveByTime(m_textNode, {0.0f, 0.2f, 0.0f}, {0.0f, 0.5f, 0.0f}, false, kRiseTime,
                                        EASING_TYPE::linear, nullptr);
        co_await Util::Tween::TweenFloat(1.0f, 0.0f, kFadeTime, false, EASING_TYPE::linear, nullptr,
                                         [this](float v) {
                                             m_textNode->SetLocalScale({v, v, 1.0f});
                                             if (m_text) {
                                                 m_text->color.a = m_alpha * v;
                                             }
                                         });
    }
    co_await WaitForAge(kLifeTime);
    if (IsRun(token)) {
        End();
    }
}
