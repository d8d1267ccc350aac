#pragma once

#include "balls/GuideLineDontMove.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
class Collider;
}

// Predicts where the first ball goes by sweeping a circle of the ball's radius from the launch
// point, with reflections, and hands up to five points to the drawing. Normal play sees walls and
// the floor and shows one bounce; golden aim also sees bricks and shows three; guide mode (the
// aiming tutorial) is one straight segment of up to 8 units. The path is recomputed at most once a
// frame, and only after the direction, radius or origin changed.
class BallDirectionLine : public engine::Behaviour {
public:
    static constexpr int kPointCount = 5;
    static constexpr float kPointDepth = 500.0f;
    static constexpr float kGuideLength = 8.0f;
    static constexpr float kLookAhead = 1.0f;     // sweep length once the bounces are used up
    static constexpr float kMissLength = 2.0f;    // drawn when a sweep meets nothing
    static constexpr float kStartGap = 0.3f;      // the drawing starts this far ahead of the ball
    static constexpr float kBounceMargin = 0.1f;  // a reflection needs more than this left

    // Set in the scene; made as a child when missing.
    GuideLineDontMove* m_guideLine = nullptr;

    // Mask and bounce count from the golden-aim flag of the in-game record.
    void ChangeDistance();
    // `radius` in ball-sprite units (12..14), scaled like the map.
    void SetRadius(float radius);
    void SetDirectionPosition(engine::Vector2 direction, bool isGuide);
    // Puts the line at the launch point (world) and redraws it on the next frame.
    void SetOrigin(engine::Vector3 world);
    // Recomputes now if something changed (the frame update does this).
    void Refresh();
    // The field may have changed under the line (golden aim sees bricks): redraw on the next frame.
    void MarkChanged() { m_isChange = true; }

    // Centre of the swept circle when it touches `pointPosi`, on the segment from `startPosi`
    // along `direction` over `distance`.
    engine::Vector2 GetBallPosi(engine::Vector2 startPosi, engine::Vector2 direction,
                                engine::Vector2 pointPosi, float distance) const;

    const GuidePoints& points() const { return m_arrayPoints; }
    int pointCount() const { return m_arrayIndex; }
    engine::Vector2 direction() const { return m_direction; }
    float radius() const { return m_radius; }
    float distance() const { return m_distance; }
    int curveCount() const { return m_curveCount; }
    bool isGuide() const { return m_isGuide; }
    bool isChange() const { return m_isChange; }
    engine::LayerMask maskLayers() const { return m_maskLayers; }

    void Awake() override;
    void Update() override;

private:
    void ShowRaycast(engine::Vector2 origin, engine::Vector2 direction, float distance, int curveCount);
    void AddPoint(engine::Vector2 p);
    void SetGuideLine();

    GuidePoints m_arrayPoints{};
    int m_arrayIndex = 0;
    engine::Vector2 m_direction{0.0f, 1.0f};
    float m_radius = 0.11f;
    float m_distance = 14.0f;
    engine::LayerMask m_maskLayers = 0;
    int m_curveCount = 1;
    bool m_isGuide = false;
    bool m_isChange = true;
};
