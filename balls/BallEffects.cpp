/*
 * Effect side without pictures: every callback runs inside the call itself, so callers must be
 * ready for it before the call returns. Dropped items wait in m_lying under a running id until one
 * of the two sum calls removes and reports them.
 */
#include "balls/BallEffects.h"

#include <algorithm>

void NullBallEffects::ShowAddBall(engine::Vector3, OnComplete onComplete) {
    if (onComplete) {
        onComplete();
    }
}

void NullBallEffects::ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                                OnDropped onComplete) {
    if (!buffData) {
        return;
    }
    const int id = m_nextId++;
    m_lying.push_back({id, buffData->type});
    if (onComplete) {
        onComplete(id);
    }
}

void NullBallEffects::ShowSumBuffAddBallEffect(engine::Vector3, int dropId, OnArrive onComplete) {
    auto it =
        std::find_if(m_lying.begin(), m_lying.end(), [dropId](const Lying& l) { return l.id == dropId; });
    if (it == m_lying.end()) {
        return;
    }
    const BUFF_TYPE type = it->type;
    // The type is copied and the entry erased before the callback, which may change m_lying and
    // would invalidate the iterator.
    m_lying.erase(it);
    if (onComplete) {
        onComplete(type);
    }
}

void NullBallEffects::ShowSumBuffAddBall(engine::Vector3, OnArrive onComplete) {
    if (m_lying.empty()) {
        return;
    }
    // Taken first: a callback may drop or send further items.
    std::vector<Lying> sent;
    sent.swap(m_lying);
    for (const Lying& l : sent) {
        if (onComplete) {
            onComplete(l.type);
        }
    }
}
