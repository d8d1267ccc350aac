/*
 * Builds the field's walls and runs their hit flash. A contact sets the highlight's opacity from
 * the current heat, adds heat and starts a countdown. Update cools the heat, runs the countdown
 * and hides the highlight when it ends. Hits during a running flash are ignored, so they neither
 * lengthen it nor add heat.
 */
#include "balls/GameWall.h"

#include "balls/BallArt.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

void GameWall::Awake() {
    if (!m_objHighlight) {
        m_objHighlight = node()->Find("Flash");
    }
}

void GameWall::OnEnable() {
    m_flashLeft = -1.0f;
    m_heat = 0.0f;
    ShowHighlight(false);
}

void GameWall::OnDisable() {
    m_flashLeft = -1.0f;
    ShowHighlight(false);
}

void GameWall::OnCollisionEnter(const engine::Collision&) {
    if (isFlashing()) {
        return;
    }
    // The opacity is read before this hit's heat is added, so a rested wall flashes at the full
    // 0.6. If the next hit comes just as the 0.1 s flash ends, the heat has cooled from 0.5 to
    // about 0.35, giving 0.6 / 1.35, about 0.44.
    if (m_objHighlight) {
        if (auto* glow = m_objHighlight->GetBehaviour<engine::SpriteRenderer>()) {
            glow->color.a = FlashAlpha();
        }
    }
    m_heat += kHeatPerHit;
    m_flashLeft = kFlashTime;
    ShowHighlight(true);
}

void GameWall::Update() {
    const float dt = engine::Time::deltaTime();
    // Cooling comes before the early return so that the wall also rests between flashes; the heat
    // stops at 0.
    m_heat = m_heat > dt * kHeatCooling ? m_heat - dt * kHeatCooling : 0.0f;
    if (m_flashLeft < 0.0f) {
        return;
    }
    m_flashLeft -= dt;
    if (m_flashLeft <= 0.0f) {
        m_flashLeft = -1.0f;
        ShowHighlight(false);
    }
}

void GameWall::ShowHighlight(bool show) {
    if (m_objHighlight) {
        m_objHighlight->SetActive(show);
    }
}

GameWall* GameWall::Create(engine::SceneTree& tree, engine::Node* parent, const char* name,
                           engine::Vector2 center, engine::Vector2 size, bool isTop) {
    engine::Node* n = tree.CreateNode(name, parent);
    n->SetPosition(engine::Vector3(center, 0.0f));
    const int layer = engine::PhysicsLayers::NameToLayer("wall");
    // A negative lookup result falls back to layer 0.
    n->SetLayer(layer >= 0 ? layer : 0);
    n->SetTag("wall");

    auto* picture = n->AddBehaviour<engine::SpriteRenderer>();
    picture->sprite = isTop ? BallArt::kWallTop : BallArt::kWallSide;
    picture->size = size;
    engine::Node* flash = tree.CreateNode("Flash", n);
    auto* glow = flash->AddBehaviour<engine::SpriteRenderer>();
    glow->sprite = BallArt::kWallFlash;
    glow->size = size;
    glow->color = engine::Color::FromHex(0x8C96FF);
    glow->sortingOrder = 1;

    engine::BoxColliderDef box;
    box.size = size;
    n->AddBehaviour<engine::BoxCollider>(box);
    auto* wall = n->AddBehaviour<GameWall>();
    wall->m_objHighlight = flash;
    wall->ShowHighlight(false);
    return wall;
}
