#pragma once

#include "ingame/FieldRecords.h"

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A destroyed brick bursting into shards of its colour: rectangular shards for square, circle,
// open/close and transparent bricks, triangular ones for triangles and diamonds, none for
// unbreakable and bomb bricks. The shards fade out within half a second; the effect ends 1 s after
// it started. Parts: "RectShards" and "TriShards", each holding the shard pictures. Stepped from
// Update: a turn destroys dozens of bricks, and a routine each would take the heap.
class EffectBrickExplosion : public GameEffect {
public:
    enum class SHARD_KIND { NONE, RECT, TRIANGLE };
    static constexpr int kMaxShards = 10;
    static constexpr float kFadeTime = 0.5f;  // seconds
    static constexpr float kLifeTime = 1.0f;  // seconds

    static SHARD_KIND ShardKindOf(BRICK_SHAPE shape);
    // Template by the brick's shape colour.
    static const char* TemplateName(BRICK_COLOR_TYPE shapeColor);

    void Awake() override;
    void Update() override;
    void Play(BRICK_SHAPE shape, engine::Color color);

    SHARD_KIND shownShards() const { return m_shown; }

private:
    struct Shard {
        engine::Node* node = nullptr;
        engine::SpriteRenderer* sprite = nullptr;
        engine::Vector2 velocity;
        float spin = 0.0f;
    };
    struct Group {
        engine::Node* root = nullptr;
        std::array<Shard, kMaxShards> shards{};
        int count = 0;
    };
    static void BindGroup(Group& group, engine::Node* root);
    void StepShards(float dt);

    Group m_rect;
    Group m_tri;
    Group* m_active = nullptr;  // the shards flying, null once they have faded
    float m_elapsed = 0.0f;     // seconds the shards have flown
    SHARD_KIND m_shown = SHARD_KIND::NONE;
    engine::Color m_color;
};
