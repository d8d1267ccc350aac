/*
 * Builds and samples keyframe curves and assembles clips from them. Keys and events are kept
 * sorted as they are added, which Evaluate and the Animator's event walk depend on. Track and
 * Event return the clip so calls chain, and FitLength belongs after them.
 */
#include "engine/ui/AnimationClip.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace engine::ui {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) {
        AddKey(k);
    }
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key at an existing time goes after the older one, which makes a jump in the curve.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0.0f;
    }
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The two range checks above leave `time` strictly inside the keys, so both neighbours exist.
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (a.smooth) {
        // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
        u = u * u * (3.0f - 2.0f * u);
    }
    return math::Lerp(a.value, b.value, u);
}

AnimationClip& AnimationClip::Track(std::string path, AnimProperty property, AnimationCurve curve) {
    tracks.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

void AnimationClip::FitLength() {
    // A length already set wins, even when keys or events lie beyond it.
    if (length > 0.0f) {
        return;
    }
    for (const auto& t : tracks) {
        length = std::max(length, t.curve.endTime());
    }
    for (const auto& e : events) {
        length = std::max(length, e.time);
    }
}

}  // namespace engine::ui
