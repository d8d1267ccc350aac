#include "field/FieldEffects.h"

#include <algorithm>
#include <utility>

namespace {

RecordingFieldEffects::Call MakeCall(const char* name, int x = 0, int y = 0, int targetX = 0, int targetY = 0,
                                     int type = 0) {
    RecordingFieldEffects::Call call;
    call.name = name;
    call.x = x;
    call.y = y;
    call.targetX = targetX;
    call.targetY = targetY;
    call.type = type;
    return call;
}

}  // namespace

void NullFieldEffects::ShowMissileEffect(int, int, std::shared_ptr<BaseBrickData> target,
                                         OnMissileArrive onComplete) {
    if (onComplete) {
        onComplete(target);
    }
}

void NullFieldEffects::ShowEffectAddLser(BUFF_TYPE, int, int, int, int, OnComplete onComplete) {
    if (onComplete) {
        onComplete();
    }
}

void NullFieldEffects::ShowStartItemEffect(START_ITEM_TYPE, engine::Vector3, engine::Vector3,
                                           OnComplete onComplete) {
    if (onComplete) {
        onComplete();
    }
}

NullFieldEffects& NullFieldEffects::Instance() {
    static NullFieldEffects effects;
    return effects;
}

void RecordingFieldEffects::ShowMissileEffect(int x, int y, std::shared_ptr<BaseBrickData> target,
                                              OnMissileArrive onComplete) {
    Call call = MakeCall("ShowMissileEffect", x, y);
    if (target) {
        call.targetX = target->posiX;
        call.targetY = target->posiY;
    }
    call.brick = target;
    calls.push_back(call);
    m_tracked.push_back([target = std::move(target), onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete(target);
        }
    });
}

void RecordingFieldEffects::ShowMissileExplosionEffect(int x, int y) {
    calls.push_back(MakeCall("ShowMissileExplosionEffect", x, y));
}

void RecordingFieldEffects::ShowEffectAddLser(BUFF_TYPE type, int x, int y, int targetX, int targetY,
                                              OnComplete onComplete) {
    calls.push_back(MakeCall("ShowEffectAddLser", x, y, targetX, targetY, static_cast<int>(type)));
    m_tracked.push_back(std::move(onComplete));
}

void RecordingFieldEffects::ShowLaserEffect(int x, int y, BUFF_TYPE type) {
    calls.push_back(MakeCall("ShowLaserEffect", x, y, 0, 0, static_cast<int>(type)));
}

void RecordingFieldEffects::ShowContinueBoomLineExplosion(int x, int y) {
    calls.push_back(MakeCall("ShowContinueBoomLineExplosion", x, y));
}

void RecordingFieldEffects::ShowStartItemEffect(START_ITEM_TYPE type, engine::Vector3 from,
                                                engine::Vector3 to, OnComplete onComplete) {
    Call call = MakeCall("ShowStartItemEffect");
    call.type = static_cast<int>(type);
    call.from = from;
    call.to = to;
    calls.push_back(call);
    m_untracked.push_back(std::move(onComplete));
}

void RecordingFieldEffects::CompleteAll() {
    while (!m_tracked.empty() || !m_untracked.empty()) {
        auto& queue = m_tracked.empty() ? m_untracked : m_tracked;
        OnComplete next = std::move(queue.front());
        queue.pop_front();
        if (next) {
            next();
        }
    }
}

int RecordingFieldEffects::Count(std::string_view name) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [name](const Call& c) { return c.name == name; }));
}

std::vector<RecordingFieldEffects::Call> RecordingFieldEffects::Calls(std::string_view name) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.name == name) {
            out.push_back(c);
        }
    }
    return out;
}
