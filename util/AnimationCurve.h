#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Util {

// One key of an authored curve. Tangents are slopes (value per unit of time); an infinite tangent
// holds the key's value until the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A key-framed function of time, evaluated with cubic Hermite interpolation between neighbouring
// keys. Before the first key it holds the first value, after the last key the last value; an empty
// curve is 0. Views build these where an animation was authored by hand instead of an easing type.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : m_keys(keys) { Sort(); }
    explicit AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) { Sort(); }

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        float span = timeEnd - timeStart;
        float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
        return {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
    }
    // Flat at both ends (smoothstep between the two keys).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        return {{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
    }
    static AnimationCurve Constant(float timeStart, float timeEnd, float value) {
        return {{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
    }

    // Inserts the key in time order (after keys with the same time).
    void AddKey(Keyframe key) {
        if (!std::isfinite(key.time)) {
            return;
        }
        auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
        m_keys.insert(at, key);
    }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

    float Evaluate(float time) const {
        if (m_keys.empty()) {
            return 0.0f;
        }
        const Keyframe& first = m_keys.front();
        const Keyframe& last = m_keys.back();
        if (!(time > first.time)) {  // also catches NaN
            return first.value;
        }
        if (time >= last.time) {
            return last.value;
        }
        auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
        const Keyframe& k1 = *next;
        const Keyframe& k0 = *(next - 1);
        float span = k1.time - k0.time;  // > 0: k0.time <= time < k1.time
        if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
            return k0.value;
        }
        float s = (time - k0.time) / span;
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        float h10 = s3 - 2.0f * s2 + s;
        float h01 = -2.0f * s3 + 3.0f * s2;
        float h11 = s3 - s2;
        return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
    }

private:
    void Sort() {
        // A key without a finite time cannot be ordered; it is dropped rather than corrupting the order.
        std::erase_if(m_keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
        std::stable_sort(m_keys.begin(), m_keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    std::vector<Keyframe> m_keys;
};

}  // namespace Util
