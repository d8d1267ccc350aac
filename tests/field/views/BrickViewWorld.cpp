/*
 * Builds a small field in which tests can place brick views, step time and read back hits. Setting
 * it up readies the tables and the shared game state first, then ties physics to the loop and
 * makes the scaled field root with the block root under it. Record turns plain values into brick
 * data, Place binds that data to a view in a cell, and Ball adds a moving body. The game state is
 * global, so it is reset when a world opens and again when it closes.
 */
#include "tests/field/views/BrickViewWorld.h"

#include "ingame/BrickData.h"
#include "ingame/IngameData.h"

#include "effects/EffectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "field/views/GameBrickView.h"
#include "field/views/RegisterBrickViews.h"
#include "tables/PhysicsTable.h"
#include "tables/Table.h"

namespace brick_views_test {

BrickViewWorld::Statics::Statics(int mapX) {
    PhysicsTable::UseDefaults();
    // The tables outlive a world, so only the first one in a process loads them.
    if (Data::Brick::brickShape.empty()) {
        engine::LogCapture quiet;
        Table::LoadAll();
        Data::Brick::LoadData();
    }
    Controller::Ingame::Reset();
    // Set after the reset so that it cannot undo them; the height follows from the width.
    Data::Ingame::mapX = mapX;
    Data::Ingame::mapY = GetMapY(mapX);
    RegisterEffectTemplates();
    RegisterBrickViews();
}

BrickViewWorld::BrickViewWorld(int mapX) : statics(mapX) {
    engine::Time::SetFixedDeltaTime(kStep);
    physics.AttachTo(w.loop);
    fieldRoot = w.Make("RootMap");
    const float scale = GetFieldScale(mapX);
    // Depth keeps its scale of 1, so the layering of views is the same for every map width.
    fieldRoot->SetLocalScale({scale, scale, 1.0f});
    blockRoot = fieldRoot->CreateChild("RootBlock");
}

BrickViewWorld::~BrickViewWorld() {
    Controller::Ingame::Reset();
}

std::shared_ptr<BaseBrickData> BrickViewWorld::Record(BRICK_SHAPE t, int hp, int color, int rotation,
                                                      BRICK_EVENT_TYPE e, int w, int h) {
    TableGameBrick b;
    b.hp = hp;
    b.t = static_cast<int>(t);
    b.c = color;
    b.r = rotation;
    b.e = static_cast<int>(e);
    b.w = w;
    b.h = h;
    return BaseBrickData::GetBrickData(b);
}

GameBrickItem* BrickViewWorld::Place(const std::shared_ptr<BaseBrickData>& brick, int x, int y) {
    brick->posiX = x;
    brick->posiY = y;
    GameBrickItem* view = GameBrickItem::GetGameBrick(*brick, w.tree, blockRoot);
    view->m_sound = &sound;
    view->node()->SetLocalPosition({static_cast<float>(x) * kPitch, static_cast<float>(y) * kPitch, 0.0f});
    // The callback holds this world, so views must not report hits after it is gone.
    view->SetData(brick, [this](const std::shared_ptr<BaseBrickData>& b, int layer) {
        hits.push_back({b, layer});
    });
    brick->brickItem = view;
    return view;
}

engine::Vector2 BrickViewWorld::CellCentre(int x, int y) const {
    // A cell's origin is at the middle of its lower edge, hence the 0.32; the field's scale is
    // applied last.
    return fieldRoot
        ->TransformPoint({static_cast<float>(x) * kPitch, static_cast<float>(y) * kPitch + 0.32f, 0.0f})
        .xy();
}

engine::Node* BrickViewWorld::Ball(engine::Vector2 at, engine::Vector2 velocity, const char* layer,
                                   float radius) {
    engine::Node* n = w.Make("Ball");
    n->SetLocalPosition({at.x, at.y, 0.0f});
    n->SetLayer(engine::PhysicsLayers::NameToLayer(layer));
    engine::RigidbodyDef body;
    body.fixedRotation = true;
    body.velocity = velocity;
    n->AddBehaviour<engine::Rigidbody>(body);
    engine::CircleColliderDef circle;
    circle.radius = radius;
    n->AddBehaviour<engine::CircleCollider>(circle);
    n->AddBehaviour<BallProbe>();
    return n;
}

}  // namespace brick_views_test
