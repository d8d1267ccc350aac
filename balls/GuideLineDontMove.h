#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

// One point of the predicted path; a recorded point has depth 500.
struct GuidePointData {
    engine::Vector3 pos;
    bool isEnable = false;
};

using GuidePoints = std::array<GuidePointData, 5>;

// Draws the predicted path as rows of dots: full dots on the first segment, half dots after a
// bounce, a marker at each bounce and an arrow at the start. Dots come from three pools (hidden
// ones wait under an inactive holder), so once the pools are big enough a redraw creates nothing.
class GuideLineDontMove : public engine::Behaviour {
public:
    float m_gap = 0.5f;  // world units between dots

    GuideLineDontMove();

    // Redraws from the point array: segment i runs from point i to point i + 1 while that is enabled.
    void SetPosition(const GuidePoints& arrayPos);
    // Hides every dot and the arrow.
    void Clear();

    int fullDotCount() const { return static_cast<int>(m_full.shown.size()); }
    int halfDotCount() const { return static_cast<int>(m_half.shown.size()); }
    int bounceMarkerCount() const { return static_cast<int>(m_bounce.shown.size()); }
    bool isArrowShown() const;
    engine::Node* arrow() const { return m_arrow; }
    // Sprites made since the line was built.
    int createdCount() const { return m_created; }
    const std::vector<engine::Node*>& fullDots() const { return m_full.shown; }
    const std::vector<engine::Node*>& halfDots() const { return m_half.shown; }
    const std::vector<engine::Node*>& bounceMarkers() const { return m_bounce.shown; }

    static constexpr float kDotDepth = 700.0f;
    static constexpr float kBounceDepth = 699.0f;
    static constexpr float kArrowOffset = 0.05f;  // world units ahead of the start
    static constexpr int kSortingOrder = 20;      // above bricks, items and balls

    void Awake() override;

private:
    struct Pool {
        std::vector<engine::Node*> hidden;  // a stack
        std::vector<engine::Node*> shown;
        const char* sprite = "";
        float size = 0.1f;
        float alpha = 1.0f;
    };
    void EnsureHolders();
    engine::Node* Take(Pool& pool, engine::Vector3 world);
    void ReturnAll(Pool& pool);

    engine::Node* m_holderShow = nullptr;
    engine::Node* m_holderHide = nullptr;
    engine::Node* m_arrow = nullptr;
    Pool m_full;
    Pool m_half;
    Pool m_bounce;
    int m_created = 0;
};
