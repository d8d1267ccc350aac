/*
 * Draws a closed outline as separate crackling lines, one per side. SetData makes sure there are
 * enough items, shifts the points to the brick's size and hands each item its two ends; from then
 * on the item redraws itself in Update. Both classes bind lazily, so SetData and SetLine also work
 * before Awake has run.
 */
#include "field/views/SplashLightningEffect.h"

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "field/EffectArt.h"
#include "field/EffectHooks.h"

#include <algorithm>
#include <cmath>
#include <string>

void SplashLightningEffectItem::Awake() {
    Bind();
}

void SplashLightningEffectItem::Bind() {
    if (m_line) {
        return;
    }
    // A line renderer already on the node keeps its own colour and sorting order; only the space
    // and the width are forced on it.
    m_line = node()->GetBehaviour<engine::LineRenderer>();
    if (!m_line) {
        m_line = node()->AddBehaviour<engine::LineRenderer>();
        m_line->color = EffectArt::kLightning;
        m_line->sortingOrder = EffectArt::kOrderLightning;
    }
    m_line->useWorldSpace = false;
    m_line->width = kWidth;
}

void SplashLightningEffectItem::SetLine(engine::Vector2 start, engine::Vector2 end) {
    Bind();
    m_start = start;
    m_end = end;
    const float length = engine::Vector2::Distance(start, end);
    // A side of 0.64 gives floor(6.4) + 1 = 7 points: the inner ones at 0.1 to 0.5, the last on
    // the end, so the final gap is 0.14. A side under 0.1 would give one point and is raised to
    // two, since Crackle writes both ends.
    const int count = static_cast<int>(std::floor(length / kSpacing)) + 1;
    m_line->SetPositionCount(std::max(count, 2));
    Crackle();
}

void SplashLightningEffectItem::Update() {
    Crackle();
}

void SplashLightningEffectItem::Crackle() {
    if (!m_line) {
        return;
    }
    const int count = m_line->positionCount();
    const engine::Vector2 direction = (m_end - m_start).Normalized();
    const engine::Vector2 side{-direction.y, direction.x};
    engine::Rng& rng = EffectHooks::Random();
    // The ends get no jitter, so neighbouring sides keep meeting at the corners.
    m_line->SetPosition(0, {m_start.x, m_start.y, 0.0f});
    for (int i = 1; i < count - 1; ++i) {
        const engine::Vector2 p =
            m_start + direction * (kSpacing * static_cast<float>(i)) + side * rng.Range(-kJitter, kJitter);
        m_line->SetPosition(i, {p.x, p.y, 0.0f});
    }
    m_line->SetPosition(count - 1, {m_end.x, m_end.y, 0.0f});
}

void SplashLightningEffect::Awake() {
    Bind();
}

void SplashLightningEffect::Bind() {
    // Without this guard, Awake running after SetData would add the same children a second time.
    if (m_bound) {
        return;
    }
    m_bound = true;
    for (int i = 0; i < node()->childCount(); ++i) {
        if (auto* item = node()->GetChild(i)->GetBehaviour<SplashLightningEffectItem>()) {
            m_items.push_back(item);
        }
    }
}

void SplashLightningEffect::SetData(const std::vector<engine::Vector2>& arrayPosi, int width, int height) {
    Bind();
    const int count = static_cast<int>(arrayPosi.size());
    // Items are added but not removed, so a later, smaller outline reuses the first ones and hides
    // the rest.
    while (static_cast<int>(m_items.size()) < count) {
        engine::Node* child = node()->CreateChild("Item" + std::to_string(m_items.size()));
        m_items.push_back(child->AddBehaviour<SplashLightningEffectItem>());
    }
    // For width 2 the push is 0.65: a point at x = 0.32 moves to 0.97 while one at -0.32 stays,
    // which stretches the outline to the right only.
    const float pushX = width > 1 ? static_cast<float>(width - 1) * 0.65f : 0.0f;
    const float pushY = height > 1 ? static_cast<float>(height - 1) * 0.65f : 0.0f;
    auto place = [&](engine::Vector2 p) {
        if (p.x > 0.0f) {
            p.x += pushX;
        }
        if (p.y > 0.0f) {
            p.y += pushY;
        }
        p.y += 0.32f;
        return p;
    };
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        SplashLightningEffectItem* item = m_items[static_cast<std::size_t>(i)];
        // A single point would make a side from the point to itself, so fewer than two points show
        // nothing.
        const bool used = i < count && count >= 2;
        item->node()->SetActive(used);
        if (used) {
            item->SetLine(place(arrayPosi[static_cast<std::size_t>(i)]),
                          place(arrayPosi[static_cast<std::size_t>((i + 1) % count)]));
        }
    }
}

int SplashLightningEffect::shownItems() const {
    int shown = 0;
    for (const SplashLightningEffectItem* item : m_items) {
        shown += item->node()->activeSelf() ? 1 : 0;
    }
    return shown;
}

SplashLightningEffectItem* SplashLightningEffect::item(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}
