/*
 * Turns a list of path points into sprites by moving pooled nodes between a Show holder and an
 * inactive Hide holder. SetPosition first sends everything back through Clear, then walks the
 * segments and takes dots and markers out again, making a node only when a pool has no hidden one
 * left. Position and look are written on every take, so a reused node keeps neither from the
 * previous path.
 */
#include "balls/GuideLineDontMove.h"

#include "ingame/IngameData.h"

#include "balls/BallArt.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "util/Transform.h"

namespace {

using engine::Vector2;
using engine::Vector3;

void SetSprite(engine::Node* n, const char* sprite, float size, float alpha) {
    if (auto* s = n->GetBehaviour<engine::SpriteRenderer>()) {
        if (s->sprite != sprite) {
            s->sprite = sprite;
        }
        s->size = {size, size};
        s->color.a = alpha;
    }
}

}  // namespace

GuideLineDontMove::GuideLineDontMove() {
    m_full.sprite = BallArt::kAimDot;
    m_full.size = 0.11f;
    m_half.sprite = BallArt::kAimDot;
    m_half.size = 0.07f;
    m_half.alpha = 0.7f;
    m_bounce.sprite = BallArt::kBounceMarker;
    m_bounce.size = 0.22f;
}

void GuideLineDontMove::Awake() {
    EnsureHolders();
}

// Does nothing once the holders exist. Clear calls it too, so a redraw works even before Awake has
// run.
void GuideLineDontMove::EnsureHolders() {
    if (m_holderShow) {
        return;
    }
    m_holderShow = node()->CreateChild("Show");
    m_holderHide = node()->CreateChild("Hide");
    m_holderHide->SetActive(false);
    m_arrow = m_holderHide->CreateChild("Arrow");
    auto* s = m_arrow->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = BallArt::kAimArrow;
    s->size = {0.3f, 0.3f};
    s->sortingOrder = kSortingOrder;
}

bool GuideLineDontMove::isArrowShown() const {
    // The arrow has no flag of its own: the holder it sits under is the state.
    return m_arrow && m_arrow->parent() == m_holderShow;
}

engine::Node* GuideLineDontMove::Take(Pool& pool, Vector3 world) {
    engine::Node* n = nullptr;
    if (!pool.hidden.empty()) {
        n = pool.hidden.back();
        pool.hidden.pop_back();
    } else {
        n = m_holderHide->CreateChild("Dot");
        auto* s = n->AddBehaviour<engine::SpriteRenderer>();
        s->sortingOrder = kSortingOrder;
        ++m_created;
    }
    n->SetParent(m_holderShow, false);
    n->SetPosition(world);
    pool.shown.push_back(n);
    return n;
}

void GuideLineDontMove::ReturnAll(Pool& pool) {
    for (engine::Node* n : pool.shown) {
        n->SetParent(m_holderHide, false);
        pool.hidden.push_back(n);
    }
    pool.shown.clear();
}

void GuideLineDontMove::Clear() {
    EnsureHolders();
    ReturnAll(m_full);
    ReturnAll(m_half);
    ReturnAll(m_bounce);
    m_arrow->SetParent(m_holderHide, false);
}

void GuideLineDontMove::SetPosition(const GuidePoints& arrayPos) {
    Clear();
    // Chosen again on each redraw; only the first segment's dots turn golden, the half dots keep
    // their sprite.
    m_full.sprite = Data::Ingame::enableGoldenAim ? BallArt::kAimDotGolden : BallArt::kAimDot;
    const float gap = m_gap > 0.01f ? m_gap : 0.01f;  // a broken setting must not flood the pools
    // The walk stops at the first disabled point, so five points give at most four segments.
    for (std::size_t i = 0; i + 1 < arrayPos.size() && arrayPos[i + 1].isEnable; ++i) {
        const Vector3 from = arrayPos[i].pos;
        const Vector3 delta = arrayPos[i + 1].pos - from;
        const float a = delta.xy().Length();
        // A zero-length segment has no direction to divide out, so it gets no dots, arrow or
        // marker.
        if (a <= 0.0f) {
            continue;
        }
        const Vector2 d = delta.xy() / a;
        if (i == 0) {
            m_arrow->SetParent(m_holderShow, false);
            m_arrow->SetPosition(Vector3(from.xy() + d * kArrowOffset, kDotDepth));
            m_arrow->SetLocalEulerAngles({0.0f, 0.0f, Util::Transform::GetAngleFromDirection(d) - 90.0f});
        } else {
            engine::Node* marker = Take(m_bounce, Vector3(from.xy(), kBounceDepth));
            SetSprite(marker, m_bounce.sprite, m_bounce.size, m_bounce.alpha);
        }
        Pool& dots = i == 0 ? m_full : m_half;
        // Neither end of the segment gets a dot: k starts at 1 and the comparison is strict. With
        // a gap of 0.5, a length of 1.6 puts dots at 0.5, 1.0 and 1.5, while a length of 1.0 gets
        // only the one at 0.5.
        for (int k = 1; a - static_cast<float>(k) * gap > 0.0f; ++k) {
            engine::Node* dot = Take(dots, Vector3(from.xy() + d * (static_cast<float>(k) * gap), kDotDepth));
            SetSprite(dot, dots.sprite, dots.size, dots.alpha);
        }
    }
}
