#include "effects/EffectBrickExplosion.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "field/EffectHooks.h"

#include <algorithm>
#include <cmath>

EffectBrickExplosion::SHARD_KIND EffectBrickExplosion::ShardKindOf(BRICK_SHAPE shape) {
    switch (shape) {
        case BRICK_SHAPE::square:
        case BRICK_SHAPE::circle:
        case BRICK_SHAPE::open_and_close:
        case BRICK_SHAPE::transparency:
            return SHARD_KIND::RECT;
        case BRICK_SHAPE::triangle:
        case BRICK_SHAPE::regular_triangle:
        case BRICK_SHAPE::diamond:
            return SHARD_KIND::TRIANGLE;
        default:
            return SHARD_KIND::NONE;
    }
}

const char* EffectBrickExplosion::TemplateName(BRICK_COLOR_TYPE shapeColor) {
    switch (shapeColor) {
        case BRICK_COLOR_TYPE::lightgreen:
        case BRICK_COLOR_TYPE::mint:
            return "EffectBrickExplosionBlue";
        case BRICK_COLOR_TYPE::orange:
            return "EffectBrickExplosionViolet";
        case BRICK_COLOR_TYPE::pink:
        case BRICK_COLOR_TYPE::purple:
            return "EffectBrickExplosionRed";
        case BRICK_COLOR_TYPE::red:
        case BRICK_COLOR_TYPE::yellow:
            return "EffectBrickExplosionYellow";
        default:  // blue, green
            return "EffectBrickExplosionGreen";
    }
}

void EffectBrickExplosion::BindGroup(Group& group, engine::Node* root) {
    group.root = root;
    group.count = 0;
    if (!root) {
        return;
    }
    for (int i = 0; i < root->childCount() && group.count < kMaxShards; ++i) {
        engine::Node* child = root->GetChild(i);
        if (auto* sprite = child->GetBehaviour<engine::SpriteRenderer>()) {
            group.shards[static_cast<std::size_t>(group.count++)] = Shard{child, sprite, {}, 0.0f};
        }
    }
    root->SetActive(false);
}

void EffectBrickExplosion::Awake() {
    BindGroup(m_rect, node()->Find("RectShards"));
    BindGroup(m_tri, node()->Find("TriShards"));
}

void EffectBrickExplosion::Play(BRICK_SHAPE shape, engine::Color color) {
    BeginPlay();
    m_elapsed = 0.0f;
    m_shown = ShardKindOf(shape);
    m_color = color;
    if (m_rect.root) {
        m_rect.root->SetActive(m_shown == SHARD_KIND::RECT);
    }
    if (m_tri.root) {
        m_tri.root->SetActive(m_shown == SHARD_KIND::TRIANGLE);
    }
    m_active = m_shown == SHARD_KIND::RECT ? &m_rect : m_shown == SHARD_KIND::TRIANGLE ? &m_tri : nullptr;
    if (m_active) {
        engine::Rng& rng = EffectHooks::Random();
        for (int i = 0; i < m_active->count; ++i) {
            Shard& shard = m_active->shards[static_cast<std::size_t>(i)];
            const float angle = (static_cast<float>(i) + rng.Range(-0.4f, 0.4f)) /
                                static_cast<float>(m_active->count) * 2.0f * engine::math::kPi;
            const float speed = rng.Range(1.1f, 2.2f);  // field units per second
            shard.velocity = engine::Vector2{std::cos(angle), std::sin(angle) + 0.35f} * speed;
            shard.spin = rng.Range(-540.0f, 540.0f);
            shard.node->SetLocalPosition({});
            shard.node->SetLocalEulerAngles({0.0f, 0.0f, rng.Range(0.0f, 360.0f)});
            shard.node->SetLocalScale(engine::Vector3::One() * rng.Range(0.7f, 1.2f));
            shard.sprite->color = color;
        }
    }
}

void EffectBrickExplosion::Update() {
    if (!isPlaying()) {
        return;
    }
    if (m_active) {
        StepShards(engine::Time::deltaTime());
    }
    if (Age() >= kLifeTime) {
        End();
    }
}

void EffectBrickExplosion::StepShards(float dt) {
    m_elapsed += dt;
    const float t = std::min(m_elapsed / kFadeTime, 1.0f);
    // Shards slow down as they fly and fall a little.
    const float drag = 1.0f - 0.6f * t;
    for (int i = 0; i < m_active->count; ++i) {
        Shard& shard = m_active->shards[static_cast<std::size_t>(i)];
        shard.velocity.y -= 3.0f * dt;
        engine::Vector3 p = shard.node->localPosition();
        p.x += shard.velocity.x * drag * dt;
        p.y += shard.velocity.y * drag * dt;
        shard.node->SetLocalPosition(p);
        engine::Vector3 e = shard.node->localEulerAngles();
        e.z += shard.spin * dt;
        shard.node->SetLocalEulerAngles(e);
        shard.sprite->color.a = m_color.a * (1.0f - t);
    }
    if (m_elapsed >= kFadeTime) {
        if (m_active->root) {
            m_active->root->SetActive(false);
        }
        m_active = nullptr;
    }
}
