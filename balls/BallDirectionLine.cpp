/*
 * Turns a launch point and a direction into the corner points of the aim line. The setters store
 * their input and raise m_isChange; Refresh, run by Update, clears the flag, resets the points and
 * starts ShowRaycast at the node's position. Each sweep adds its end point and may call itself for
 * the next bounce, and the last one passes the points to the drawing through SetGuideLine.
 */
#include "balls/BallDirectionLine.h"

#include "ingame/IngameData.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using engine::Vector2;

// Scale relative to a map 11 wide: mapX 11 gives 1, mapX 22 gives 0.5. A mapX of zero or less
// gives 1, which also avoids dividing by zero.
float MapScale() {
    return Data::Ingame::mapX > 0 ? 11.0f / static_cast<float>(Data::Ingame::mapX) : 1.0f;
}

}  // namespace

void BallDirectionLine::Awake() {
    if (!m_guideLine) {
        m_guideLine = node()->GetBehaviourInChildren<GuideLineDontMove>(true);
    }
    if (!m_guideLine) {
        engine::Node* n = node()->CreateChild("GuideLine");
        m_guideLine = n->AddBehaviour<GuideLineDontMove>();
    }
    // A mask of 0 means none was chosen yet, so a ChangeDistance call made before Awake is not
    // repeated.
    if (m_maskLayers == 0) {
        ChangeDistance();
    }
}

void BallDirectionLine::ChangeDistance() {
    if (Data::Ingame::enableGoldenAim) {
        m_maskLayers = engine::PhysicsLayers::GetMask({"block", "wall", "end"});
        m_curveCount = 3;
    } else {
        m_maskLayers = engine::PhysicsLayers::GetMask({"wall", "end"});
        m_curveCount = 1;
    }
    m_isChange = true;
}

void BallDirectionLine::SetRadius(float radius) {
    const float r = radius / 100.0f * MapScale();
    // Zero, negative and non-finite radii are dropped and the last good one stays. For example 13
    // on a map 11 wide becomes 0.13.
    if (std::isfinite(r) && r > 0.0f && r != m_radius) {
        m_radius = r;
        m_isChange = true;
    }
}

void BallDirectionLine::SetDirectionPosition(Vector2 direction, bool isGuide) {
    if (m_isGuide != isGuide) {
        m_isGuide = isGuide;
        m_isChange = true;
    }
    // Compared with the stored direction, not the last call's, so many tiny turns still add up to
    // a redraw once they exceed 1e-5.
    if ((direction - m_direction).SqrLength() >= 1e-10f) {
        m_direction = direction;
        m_isChange = true;
    }
}

void BallDirectionLine::SetOrigin(engine::Vector3 world) {
    if ((node()->position() - world).SqrLength() >= 1e-10f) {
        node()->SetPosition(world);
        m_isChange = true;
    }
}

void BallDirectionLine::Update() {
    Refresh();
}

void BallDirectionLine::Refresh() {
    if (!m_isChange) {
        return;
    }
    m_isChange = false;
    for (GuidePointData& p : m_arrayPoints) {
        p.isEnable = false;
    }
    m_arrayIndex = 0;
    const Vector2 origin = node()->position().xy();
    AddPoint(origin);
    Vector2 dir = m_direction.Normalized();
    if (dir.SqrLength() == 0.0f) {
        dir = {0.0f, 1.0f};
    }
    ShowRaycast(origin, dir, m_distance, 0);
}

void BallDirectionLine::ShowRaycast(Vector2 origin, Vector2 direction, float distance, int curveCount) {
    // With bounces left the sweep uses the remaining distance, afterwards only the short
    // look-ahead. Golden aim thus makes at most four sweeps (curveCount 0 to 3), which with the
    // origin fill exactly the five points.
    const float length = m_isGuide ? kGuideLength : (curveCount < m_curveCount ? distance : kLookAhead);
    engine::PhysicsWorld* world = engine::PhysicsWorld::Of(tree());
    std::optional<engine::CircleCastHit> hit;
    if (world) {
        hit = world->CircleCast(origin, m_radius, direction, length, m_maskLayers);
    } else {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Log::Warning("aim line: no physics world, the path is drawn straight");
        }
    }
    if (hit) {
        const Vector2 p = GetBallPosi(origin, direction, hit->point, length);
        AddPoint(p);
        const int layer = hit->collider ? hit->collider->node()->layer() : -1;
        // The floor layer "end" is missing here on purpose: the line stops where the ball would
        // land.
        const bool reflects = layer >= 0 && (layer == engine::PhysicsLayers::NameToLayer("wall") ||
                                             layer == engine::PhysicsLayers::NameToLayer("block"));
        if (curveCount < m_curveCount && reflects) {
            const float left = length - (p - origin).Length() - kBounceMargin;
            if (left > 0.0f && !m_isGuide) {
                const Vector2 n = hit->normal;
                // Mirror formula d - 2(d.n)n: direction (0.6, 0.8) on a wall with normal (-1, 0)
                // has dot -0.6 and becomes (-0.6, 0.8).
                const Vector2 reflected = (direction - n * (2.0f * Vector2::Dot(direction, n))).Normalized();
                // The inner sweep finishes the drawing.
                ShowRaycast(p, reflected, left, curveCount + 1);
                // Falling through would call SetGuideLine a second time and push the start point
                // another kStartGap forward.
                return;
            }
        }
    } else {
        AddPoint(origin + direction * (m_isGuide ? kGuideLength : kMissLength));
    }
    SetGuideLine();
}

// Projects the contact point onto the path, then steps back by Pythagoras to where the centre was.
// With radius 0.13 and a contact 0.05 beside the path, the centre lies 0.12 before the projected
// point.
Vector2 BallDirectionLine::GetBallPosi(Vector2 startPosi, Vector2 direction, Vector2 pointPosi,
                                       float distance) const {
    const Vector2 end = startPosi + direction * distance;
    const Vector2 seg = end - startPosi;
    Vector2 q = pointPosi;
    const float len2 = seg.SqrLength();
    if (len2 > 0.0f) {
        const float t = std::clamp(Vector2::Dot(pointPosi - startPosi, seg) / len2, 0.0f, 1.0f);
        q = startPosi + seg * t;
    }
    const float d = (pointPosi - q).Length();
    // A hit point a hair outside the radius (rounding) puts the centre on the segment.
    const float back = std::sqrt(std::max(0.0f, m_radius * m_radius - d * d));
    return q - direction * back;
}

void BallDirectionLine::AddPoint(Vector2 p) {
    if (m_arrayIndex >= kPointCount) {
        return;
    }
    m_arrayPoints[static_cast<std::size_t>(m_arrayIndex)] = {engine::Vector3(p, kPointDepth), true};
    ++m_arrayIndex;
}

void BallDirectionLine::SetGuideLine() {
    // Moves only the first point, along the first segment; the later corners stay where the sweeps
    // put them. The length test avoids dividing by zero when both points coincide.
    GuidePointData& p0 = m_arrayPoints[0];
    const GuidePointData& p1 = m_arrayPoints[1];
    if (p1.isEnable) {
        const engine::Vector3 toward = p1.pos - p0.pos;
        const float len = toward.Length();
        if (len > 0.0f) {
            p0.pos += toward * (kStartGap / len);
        }
    }
    if (m_guideLine) {
        m_guideLine->SetPosition(m_arrayPoints);
    }
}
