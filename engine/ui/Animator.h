#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/AnimationClip.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

// Plays named clips on its node and the nodes below it. Events of a clip fire as play passes their
// time (those at time 0 on the first step); a clip that is not looped stops at its end, holding its
// last pose, and then the end listeners run. Listeners may play another clip or hide the view.
class Animator : public Behaviour {
public:
    // Real time (popups, fades: they run while the game is paused) or scaled game time.
    bool useUnscaledTime = false;
    float speed = 1.0f;

    // Adds a clip, replacing one of the same name.
    void AddClip(ClipPtr clip);
    bool HasState(std::string_view name) const;
    // Starts a clip at a fraction of its length and applies its pose at once; false (nothing
    // changes) when there is no clip of that name.
    bool Play(std::string_view name, float normalizedTime = 0.0f);
    void Stop() { m_playing = false; }

    const std::string& currentState() const;
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const { return m_playing && currentState() == name; }
    // Time of the current clip over its length (1 at the end of a clip that is not looped).
    float normalizedTime() const;

    // Moves the current clip on by `seconds` (Update does this with the frame's time).
    void Advance(float seconds);

    using Token = std::uint64_t;
    using EventListener = std::function<void(const std::string& eventName)>;
    using EndListener = std::function<void(const std::string& clipName)>;
    Token AddEventListener(EventListener listener);
    Token AddEndListener(EndListener listener);
    void RemoveListener(Token token);

    void Update() override;

private:
    struct Listener {
        Token token;
        EventListener onEvent;
        EndListener onEnd;
    };
    void Sample(float time);
    void Resolve();
    // False when a listener changed what plays (the caller stops at once).
    bool FireEvents(float to, std::uint64_t serial);
    bool Notify(const std::string& name, bool isEnd, std::uint64_t serial);

    std::vector<ClipPtr> m_clips;
    ClipPtr m_clip;
    std::vector<Ref<Node>> m_targets;
    std::vector<Listener> m_listeners;
    float m_time = 0.0f;
    float m_firedUpTo = -1.0f;  // events at or before this time of the cycle have fired
    bool m_playing = false;
    std::uint64_t m_serial = 0;
    Token m_nextToken = 1;
};

}  // namespace engine::ui
