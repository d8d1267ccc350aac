/*
 * Steps a clip's time, writes its curves into nodes and calls listeners as events pass. Play picks
 * the clip, resolves its track targets and applies the first pose; Update then feeds frame time to
 * Advance, which in its final stretch samples before it fires, so listeners see the new pose.
 * Because a listener may call Play or hide the node in mid-step, each successful Play raises
 * m_serial, and FireEvents and Notify return false once a listener has changed the serial or left
 * the node inactive, upon which Advance stops.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
// Static storage, because currentState returns a reference to it.
const std::string kNoState;
constexpr int kMaxLoopsPerStep = 16;
}  // namespace

void Animator::AddClip(ClipPtr clip) {
    if (!clip) {
        return;
    }
    for (auto& c : m_clips) {
        if (c->name == clip->name) {
            // A clip replaced while it plays goes on in its old form: m_clip holds its own pointer
            // until the next Play.
            c = std::move(clip);
            return;
        }
    }
    m_clips.push_back(std::move(clip));
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(m_clips.begin(), m_clips.end(), [&](const ClipPtr& c) { return c->name == name; });
}

bool Animator::Play(std::string_view name, float normalizedTime) {
    auto it = std::find_if(m_clips.begin(), m_clips.end(), [&](const ClipPtr& c) { return c->name == name; });
    if (it == m_clips.end()) {
        Log::Warning("animator on " + (node() ? node()->name() : std::string()) + " has no clip " +
                     std::string(name));
        return false;
    }
    m_clip = *it;
    ++m_serial;
    m_time = std::max(0.0f, normalizedTime) * m_clip->length;
    if (!m_clip->loop) {
        m_time = std::min(m_time, m_clip->length);
    } else if (m_clip->length > 0.0f) {
        // Starting a 2 s loop at 1.25 gives 2.5 s, wrapped to 0.5.
        m_time = std::fmod(m_time, m_clip->length);
    }
    // Events at or before a later start count as fired; -1 lets those at time 0 fire on the first
    // Advance.
    m_firedUpTo = m_time > 0.0f ? m_time : -1.0f;
    m_playing = true;
    Resolve();
    Sample(m_time);
    return true;
}

const std::string& Animator::currentState() const {
    return m_clip ? m_clip->name : kNoState;
}

float Animator::normalizedTime() const {
    if (!m_clip) {
        return 0.0f;
    }
    // A clip without length counts as finished.
    return m_clip->length > 0.0f ? m_time / m_clip->length : 1.0f;
}

void Animator::Update() {
    if (m_playing) {
        Advance((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
    }
}

void Animator::Advance(float seconds) {
    if (!m_playing || !m_clip) {
        return;
    }
    ClipPtr clip = m_clip;  // a listener may replace it
    const std::uint64_t serial = m_serial;
    const float length = clip->length;
    // A negative step, as from a negative speed, holds the time; clips do not run backwards.
    float next = m_time + std::max(0.0f, seconds);

    // A looped clip of zero length takes this path too, as fmod by 0 gives no usable time.
    if (!clip->loop || length <= 0.0f) {
        const bool ended = next >= length;
        m_time = std::min(next, length);
        Sample(m_time);
        if (!FireEvents(m_time, serial)) {
            return;
        }
        if (ended) {
            // Cleared before the end listeners run, so a Play from one of them stays in force.
            m_playing = false;
            Notify(clip->name, true, serial);
        }
        return;
    }

    // Each full cycle fires the events up to its end, then rearms them. With length 0.5 and next
    // 1.25 this runs twice and leaves 0.25. Past 16 cycles, fmod drops the remaining ones without
    // firing their events.
    for (int k = 0; next >= length && k < kMaxLoopsPerStep; ++k) {
        if (!FireEvents(length, serial)) {
            return;
        }
        m_firedUpTo = -1.0f;
        next -= length;
    }
    m_time = std::fmod(next, length);
    Sample(m_time);
    FireEvents(m_time, serial);
}

bool Animator::FireEvents(float to, std::uint64_t serial) {
    // Holds the clip alive while its events are walked, even if a listener plays another.
    ClipPtr clip = m_clip;
    for (const AnimationEvent& e : clip->events) {
        if (e.time > m_firedUpTo && e.time <= to) {
            m_firedUpTo = e.time;  // marked first, so a listener that hides the view cannot refire it
            if (!Notify(e.name, false, serial)) {
                // m_firedUpTo may already belong to a newly started clip here, so it is left
                // alone.
                return false;
            }
        }
    }
    m_firedUpTo = std::max(m_firedUpTo, to);
    return true;
}

bool Animator::Notify(const std::string& name, bool isEnd, std::uint64_t serial) {
    // Index walk over a list that listeners may grow; removed ones are skipped.
    for (std::size_t k = 0; k < m_listeners.size(); ++k) {
        // Copied, since a callback that adds listeners can move the vector's storage.
        Listener l = m_listeners[k];
        if (isEnd && l.onEnd) {
            l.onEnd(name);
        } else if (!isEnd && l.onEvent) {
            l.onEvent(name);
        }
        if (serial != m_serial || !node() || !node()->activeInHierarchy()) {
            return false;
        }
    }
    return serial == m_serial;
}

Animator::Token Animator::AddEventListener(EventListener listener) {
    m_listeners.push_back({m_nextToken, std::move(listener), nullptr});
    return m_nextToken++;
}

Animator::Token Animator::AddEndListener(EndListener listener) {
    m_listeners.push_back({m_nextToken, nullptr, std::move(listener)});
    return m_nextToken++;
}

void Animator::RemoveListener(Token token) {
    std::erase_if(m_listeners, [token](const Listener& l) { return l.token == token; });
}

void Animator::Resolve() {
    // One entry per track, in track order, so Sample can pair them by index.
    m_targets.clear();
    for (const AnimationTrack& t : m_clip->tracks) {
        m_targets.emplace_back(node()->Find(t.path));
    }
}

void Animator::Sample(float time) {
    for (std::size_t k = 0; k < m_clip->tracks.size() && k < m_targets.size(); ++k) {
        Node* n = m_targets[k].Get();
        // A track without a live target is skipped, and the others still apply.
        if (!n) {
            continue;
        }
        const AnimationTrack& t = m_clip->tracks[k];
        const float v = t.curve.Evaluate(time);
        switch (t.property) {
            case AnimProperty::PositionX:
            case AnimProperty::PositionY: {
                if (auto* rt = n->GetBehaviour<RectTransform>()) {
                    Vector2 p = rt->anchoredPosition();
                    (t.property == AnimProperty::PositionX ? p.x : p.y) = v;
                    rt->SetAnchoredPosition(p);
                } else {
                    Vector3 p = n->localPosition();
                    (t.property == AnimProperty::PositionX ? p.x : p.y) = v;
                    n->SetLocalPosition(p);
                }
                break;
            }
            case AnimProperty::ScaleX:
            case AnimProperty::ScaleY:
            case AnimProperty::Scale: {
                Vector3 s = n->localScale();
                // Scale passes both tests and sets x and y; z is kept.
                if (t.property != AnimProperty::ScaleY) {
                    s.x = v;
                }
                if (t.property != AnimProperty::ScaleX) {
                    s.y = v;
                }
                n->SetLocalScale(s);
                break;
            }
            case AnimProperty::RotationZ: {
                Vector3 e = n->localEulerAngles();
                e.z = v;
                n->SetLocalEulerAngles(e);
                break;
            }
            case AnimProperty::Alpha: {
                if (auto* g = n->GetBehaviour<CanvasGroup>()) {
                    g->alpha = v;
                } else if (auto* gr = n->GetBehaviour<Graphic>()) {
                    gr->color.a = v;
                }
                break;
            }
        }
    }
}

}  // namespace engine::ui
