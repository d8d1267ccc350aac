#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

// A keyframe of a curve: value at a time (seconds from the clip's start).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Eases in and out of this key (zero slopes at both ends of the segment that starts here).
    bool smooth = false;
};

// Piecewise curve through keyframes sorted by time; held flat before the first and after the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    void AddKey(Keyframe key);
    float Evaluate(float time) const;
    bool empty() const { return m_keys.empty(); }
    float endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

private:
    std::vector<Keyframe> m_keys;
};

// What a track animates on its target node.
enum class AnimProperty {
    PositionX,  // anchored position on rect nodes, local position otherwise
    PositionY,
    ScaleX,
    ScaleY,
    Scale,      // x and y together
    RotationZ,  // degrees
    Alpha,      // the node's CanvasGroup alpha, else its graphic's colour alpha
};

struct AnimationTrack {
    // Target below the animator's node ("Panel/Title"); empty: the animator's node itself.
    std::string path;
    AnimProperty property = AnimProperty::Scale;
    AnimationCurve curve;
};

// A named event at a time of the clip; events at the clip's length are its end events.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

// A named clip: tracks and events over `length` seconds, played once or looped.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip& Track(std::string path, AnimProperty property, AnimationCurve curve);
    AnimationClip& Event(float time, std::string eventName);
    // Length from the last key or event when not set.
    void FitLength();
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine::ui
