#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class LineRenderer;
}  // namespace engine

// One side of a splash outline: a thin line from start to end whose inner points jump sideways by
// up to 0.05 every frame, so it crackles. Points are 0.1 apart (floor(length / 0.1) + 1 of them),
// the last one on the end.
class SplashLightningEffectItem : public engine::Behaviour {
public:
    static constexpr float kWidth = 0.05f;   // field units
    static constexpr float kSpacing = 0.1f;  // between points
    static constexpr float kJitter = 0.05f;  // sideways at most

    void Awake() override;
    void Update() override;
    void SetLine(engine::Vector2 start, engine::Vector2 end);

    engine::Vector2 start() const { return m_start; }
    engine::Vector2 end() const { return m_end; }
    engine::LineRenderer* line() const { return m_line; }

private:
    void Bind();
    void Crackle();

    engine::LineRenderer* m_line = nullptr;
    engine::Vector2 m_start;
    engine::Vector2 m_end;
};

// The crackling outline a brick shows while a splash hit lands on it: one item per side of the
// brick's outline (point i to point i + 1, the last back to point 0). The brick view switches it on
// for the splash look only, so it re-randomises only then.
class SplashLightningEffect : public engine::Behaviour {
public:
    void Awake() override;
    // Outline points relative to the middle of the bottom-left cell; a brick wider (taller) than a
    // cell pushes every positive x (y) out by (width - 1) × 0.65 (height likewise); every y gets +0.32.
    // Items beyond the number of points are hidden; items are added when an outline needs more.
    void SetData(const std::vector<engine::Vector2>& arrayPosi, int width, int height);

    int shownItems() const;
    SplashLightningEffectItem* item(int index) const;

private:
    void Bind();

    std::vector<SplashLightningEffectItem*> m_items;
    bool m_bound = false;
};
