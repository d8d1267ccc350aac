/*
 * Builds the game scene in code, from the camera and the scaled field to the managers, HUD and
 * touch surface. Register stores a scene factory that runs BuildForPlay, which makes sure of game
 * data and an attempt and then calls Build. Build derives its layout from the map's columns and
 * rows and links the managers by raw pointers, so each part is created before the one that takes
 * it, and the round manager is activated last. Find collects the same parts again by node path, so
 * its names must match those used while building.
 */
#include "round/SceneGame.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "balls/GameBallItem.h"
#include "balls/GameBallManager.h"
#include "balls/GameWall.h"
#include "effects/EffectAddBall.h"
#include "effects/EffectShake.h"
#include "effects/EffectTemplates.h"
#include "effects/EndAlertEffect.h"
#include "effects/GameEffectManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "field/GameBrickManager.h"
#include "field/GameBuffItemView.h"
#include "field/views/RegisterBrickViews.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"
#include "round/SceneGameBoot.h"
#include "round/SceneGameHooks.h"
#include "round/SceneGameHud.h"
#include "round/TouchManager.h"

#include <algorithm>
#include <string>

namespace {

using engine::Node;
using engine::SceneTree;
using engine::Vector2;
using engine::Vector3;

constexpr int kBackgroundOrder = -100;
constexpr int kFloorOrder = -50;
constexpr int kGuideOrder = 180;

// An unknown layer name comes back negative and is replaced by layer 0, so the node still gets a
// valid index.
int LayerOf(const char* name) {
    const int layer = engine::PhysicsLayers::NameToLayer(name);
    return layer >= 0 ? layer : 0;
}

// The fallback keeps the layout usable when Build runs without a prepared attempt.
int PlayedMapX() {
    if (Data::Ingame::mapX > 0) {
        return Data::Ingame::mapX;
    }
    engine::Log::Warning("game scene: the attempt has no field; laid out for 11 columns");
    return 11;
}

int PlayedMapY(int mapX) {
    return Data::Ingame::mapY > 0 ? Data::Ingame::mapY : GetMapY(mapX);
}

// The position is in world space even though the node has a parent, so callers don't subtract the
// parent's offset; the floor line below relies on this.
Node* Sprite(SceneTree& tree, Node* parent, const char* name, const char* path, Vector3 world, Vector2 size,
             int order) {
    Node* n = tree.CreateNode(name, parent);
    n->SetPosition(world);
    auto* s = n->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = path;
    s->size = size;
    s->sortingOrder = order;
    return n;
}

Node* Notice(SceneTree& tree, Node* parent, const char* name, const char* text, Vector3 world, float size,
             engine::Color color) {
    Node* n = tree.CreateNode(name, parent);
    n->SetPosition(world);
    auto* t = n->AddBehaviour<engine::TextRenderer>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = color;
    t->sortingOrder = kGuideOrder;
    // Notices start hidden; whoever holds the returned node switches them on.
    n->SetActive(false);
    return n;
}

}  // namespace

// The field is centred on x = 0, so its left edge is at minus half the width. At scale 1 the first
// anchor lies 0.5 cell inside that edge, at scale 0.5 only 0.25. Zero or negative columns are
// treated as one.
Vector3 SceneGame::MapRootPosition(int mapX) {
    const int columns = std::max(mapX, 1);
    const float scale = GetFieldScale(columns);
    // Cells are anchored at the bottom middle: the first column's anchor is half a cell in.
    return {-kFieldWidth * 0.5f + 0.5f * kCell * scale, kRowZeroY, 0.0f};
}

// Each row adds one scaled cell: 14 rows at scale 0.5 put the top 7 unscaled cells above
// kRowZeroY.
float SceneGame::FieldTopY(int mapX, int mapY) {
    return kRowZeroY + static_cast<float>(std::max(mapY, 1)) * kCell * GetFieldScale(std::max(mapX, 1));
}

void SceneGame::RegisterTemplates() {
    GameBallItem::RegisterTemplate();
    GameBuffItemView::RegisterTemplate();
    RegisterEffectTemplates();
    // The static's initialiser runs once per process, so the brick views are registered a single
    // time, while the three calls above repeat with each Register and Build and must tolerate
    // that.
    static const bool bricks = [] {
        RegisterBrickViews();  // after the effects: the bricks borrow some of theirs
        return true;
    }();
    (void)bricks;
}

void SceneGame::Register(RoundHooks hooks) {
    RegisterTemplates();
    // The factory owns the hooks and copies them into new bindings on each load, so the scene can
    // be loaded repeatedly. Sound and analytics stay null on this path.
    engine::Registry::RegisterScene(std::string(SceneName), [hooks = std::move(hooks)](SceneTree& tree) {
        RoundBindings bindings;
        bindings.hooks = hooks;
        BuildForPlay(tree, bindings);
    });
}

SceneGame::Parts SceneGame::BuildForPlay(SceneTree& tree, const RoundBindings& bindings) {
    // The attempt is only prepared once the game data is there. A failure is logged but does not
    // stop the build, which then uses the fallback field size.
    if (!SceneGameBoot::EnsureGameData() || !SceneGameBoot::EnsureAttempt()) {
        engine::Log::Error("game scene: no level can be played");
    }
    return Build(tree, bindings);
}

SceneGame::Parts SceneGame::Build(SceneTree& tree, const RoundBindings& bindings) {
    // Build can be called directly, without Register, so the templates are registered here before
    // anything is instantiated.
    RegisterTemplates();
    Parts p;
    const int mapX = PlayedMapX();
    const int mapY = PlayedMapY(mapX);
    const float scale = GetFieldScale(mapX);
    const float fieldTop = FieldTopY(mapX, mapY);
    // The floor's upper face lies kFloorGap below the line the balls are launched from; the
    // background spans from here to the field top.
    const float floorTop = kFloorLineY - kFloorGap;
    const float fieldMiddle = (fieldTop + floorTop) * 0.5f;

    p.root = tree.CreateNode(std::string(SceneName));
    // The view owns the two effect adapters whose addresses go to the ball and round managers
    // below. It sits on the scene root so that they stay valid while those managers use them.
    auto* view = p.root->AddBehaviour<SceneGameView>();

    // Camera: the field's width fills the screen; the shake moves the whole view.
    Node* cameraNode = tree.CreateNode("Main Camera", p.root);
    cameraNode->SetTag("MainCamera");
    cameraNode->SetLocalPosition({0.0f, kCameraY, kCameraZ});
    p.camera = cameraNode->AddBehaviour<engine::Camera>();
    p.camera->backgroundColor = engine::Color::FromHex(0x101226);
    cameraNode->AddBehaviour<engine::CameraRate>();
    p.shake = cameraNode->AddBehaviour<EffectShake>();

    // The extra 0.2 of height lets the picture reach 0.1 past the field at the top and at the
    // bottom.
    Sprite(tree, p.root, "Background", ArtPaths::Field::kBackground, {0.0f, fieldMiddle, 1.0f},
           {kFieldWidth, fieldTop - floorTop + 0.2f}, kBackgroundOrder);

    // The field: an unscaled origin and the map root under it, scaled so every map is 11 cells wide.
    p.field = tree.CreateNode("Field", p.root);
    p.field->SetPosition(MapRootPosition(mapX));
    p.mapRoot = tree.CreateNode("Map", p.field);
    p.mapRoot->SetLocalScale({scale, scale, 1.0f});
    Node* blocks = tree.CreateNode("Blocks", p.mapRoot);
    Node* hidden = tree.CreateNode("Hide", p.mapRoot);
    hidden->SetActive(false);
    Node* effectRoot = tree.CreateNode("Effects", p.mapRoot);
    Node* ballRoot = tree.CreateNode("Balls", p.mapRoot);
    // Set in world space, so the launch height is the same whatever the scale of the map root
    // above it.
    ballRoot->SetPosition({0.0f, kFloorLineY, 0.0f});

    // Walls and floor.
    const float half = kFieldWidth * 0.5f;
    const float t = kWallThickness;
    // The side walls run from one unit below the floor line to one thickness above the field top,
    // overlapping the ends of the top wall so that the corners have no gap.
    const float wallBottom = kFloorLineY - 1.0f;
    const float sideHeight = fieldTop + t - wallBottom;
    const float sideMiddle = wallBottom + sideHeight * 0.5f;
    Node* walls = tree.CreateNode("Walls", p.root);
    // Shifting the centre out by half the thickness puts the inner face exactly on the field edge:
    // with a half width of 5 and a thickness of 0.5, the wall covers -5.5 to -5.
    GameWall::Create(tree, walls, "WallLeft", {-half - t * 0.5f, sideMiddle}, {t, sideHeight}, false);
    GameWall::Create(tree, walls, "WallRight", {half + t * 0.5f, sideMiddle}, {t, sideHeight}, false);
    GameWall::Create(tree, walls, "WallTop", {0.0f, fieldTop + t * 0.5f}, {kFieldWidth + 2.0f * t, t}, true);

    Node* floor = tree.CreateNode("Floor", p.root);
    // The box is 0.5 high, so a centre 0.25 lower puts its upper face at floorTop. The drawn line
    // does the same with 0.12 and 0.24, and the two edges coincide.
    floor->SetPosition({0.0f, floorTop - 0.25f, 0.0f});
    floor->SetLayer(LayerOf("end"));
    floor->SetTag("end");
    engine::BoxColliderDef floorBox;
    floorBox.size = {kFieldWidth + 2.0f * t, 0.5f};
    floor->AddBehaviour<engine::BoxCollider>(floorBox);
    Sprite(tree, floor, "FloorLine", ArtPaths::Field::kFloor, {0.0f, floorTop - 0.12f, 0.0f},
           {kFieldWidth, 0.24f}, kFloorOrder);

    // Effects.
    Node* effectNode = tree.CreateNode("EffectManager", p.root);
    p.effectManager = effectNode->AddBehaviour<GameEffectManager>();
    p.effectManager->m_transRootMap = p.mapRoot;
    p.effectManager->m_transRoot = effectRoot;
    // A failed instantiation is tolerated: the scene is then built without the add-ball effect.
    if (Node* addBall = tree.Instantiate("EffectAddBall", p.root)) {
        p.effectManager->m_effectAddBall = addBall->GetBehaviourInChildren<EffectAddBall>(true);
    }
    const Vector3 coin{half - 0.4f, fieldTop + 1.3f, 0.0f};
    // The point is captured by value because the callback outlives this function's locals.
    p.effectManager->SetTargetCoin([coin] { return coin; });
    p.effectManager->m_sound = bindings.sound;
    // Comes after the roots, the coin target and the sound are set, so whatever it creates finds
    // them in place.
    p.effectManager->WarmPools();
    p.root->AddBehaviour<SceneGameHooks>(p.effectManager->m_effectAddBall);
    view->roundEffects.m_effectManager = p.effectManager;
    view->roundEffects.m_effectShake = p.shake;
    view->ballEffects.m_effectManager = p.effectManager;

    // Bricks.
    Node* brickNode = tree.CreateNode("BrickManager", p.root);
    p.brickManager = brickNode->AddBehaviour<GameBrickManager>();
    p.brickManager->m_transRootMap = p.mapRoot;
    p.brickManager->m_transRootBlock = blocks;
    p.brickManager->m_transRootHide = hidden;
    p.brickManager->m_effectManager = p.effectManager;
    p.brickManager->m_ballSplashLayer = engine::PhysicsLayers::NameToLayer("ballSplash");

    // Balls.
    Node* ballNode = tree.CreateNode("BallManager", p.root);
    p.ballManager = ballNode->AddBehaviour<GameBallManager>();
    p.ballManager->m_transRootMap = p.mapRoot;
    p.ballManager->m_transRootBall = ballRoot;
    p.ballManager->m_effectManager = &view->ballEffects;

    // The round's own notices (the full HUD draws its own versions of these).
    Node* guides = tree.CreateNode("Guides", p.root);
    Node* speedUp = Notice(tree, guides, "SpeedUp", "x2", {0.0f, fieldMiddle + 1.0f, 0.0f}, 0.9f,
                           engine::Color::FromHex(0xFFD84A));
    speedUp->AddBehaviour<SceneGameAutoHide>();
    Node* retrieveGuide = Sprite(tree, guides, "RetrieveBallGuide", ArtPaths::UI::kIconRetrieve,
                                 {half - 0.5f, kFloorLineY - 0.9f, 0.0f}, {0.6f, 0.6f}, kGuideOrder);
    retrieveGuide->SetActive(false);
    Node* aimGuide = Sprite(tree, guides, "AimGuide", ArtPaths::UI::kTutorialHand,
                            {0.3f, kFloorLineY + 1.6f, 0.0f}, {0.9f, 0.9f}, kGuideOrder);
    aimGuide->SetActive(false);
    // The parent is the unscaled field node, so the shift below has to apply the scale itself. It
    // cancels the half cell added by MapRootPosition and lands on the field's left edge.
    Node* alert = tree.Instantiate("EndAlertEffect", p.field);
    if (alert) {
        // The alert lays its pictures from the left edge of column 0; cells are anchored in their middle.
        alert->SetLocalPosition({-0.5f * kCell * scale, 0.0f, 0.0f});
        alert->SetActive(false);
        if (auto* alertEffect = alert->GetBehaviour<EndAlertEffect>()) {
            alertEffect->m_sound = bindings.sound;
        }
    }

    p.hud = SceneGameHud::Build(tree, p.root, fieldTop + 1.0f);

    // Touch surface: a clear image over the whole canvas, under anything the HUD puts on top.
    Node* canvasNode = tree.CreateNode("Canvas", p.root);
    canvasNode->AddBehaviour<engine::ui::Canvas>()->sound = bindings.sound;
    Node* surface = tree.CreateNode("TouchSurface", canvasNode);
    engine::ui::RectOf(surface)->Stretch();
    auto* image = surface->AddBehaviour<engine::ui::Image>();
    image->color = engine::Color::Clear();
    // The flag, not the colour, makes the surface catch touches, so it works while fully
    // transparent.
    image->raycastTarget = true;
    p.touchManager = surface->AddBehaviour<TouchManager>();
    p.touchManager->m_camera = p.camera;

    // The round, last: activating it starts the level.
    Node* gameNode = tree.CreateNode("GameManager", p.root);
    // The node is inactive before the behaviour is added, so the level cannot start while the
    // manager's pointers are still unset. They are filled in first, Init hands over the bindings,
    // and only then is the node activated.
    gameNode->SetActive(false);
    p.gameManager = gameNode->AddBehaviour<GameManager>();
    p.gameManager->m_ballManager = p.ballManager;
    p.gameManager->m_brickManager = p.brickManager;
    p.gameManager->m_effectManager = &view->roundEffects;
    p.gameManager->m_touchManager = p.touchManager;
    p.gameManager->m_objSpeedUp = speedUp;
    p.gameManager->m_objRetrieveBallGuide = retrieveGuide;
    p.gameManager->m_objAimGuide = aimGuide;
    // This may be null when the alert could not be instantiated.
    p.gameManager->m_objAlertDie = alert;
    p.gameManager->Init(bindings);
    gameNode->SetActive(true);
    return p;
}

SceneGame::Parts SceneGame::Find(const SceneTree& tree) {
    Parts p;
    p.root = tree.Find(SceneName);
    // With no game scene in the tree, the parts are returned as constructed.
    if (!p.root) {
        return p;
    }
    // T is deduced from the field passed in, so one lambda serves the different behaviour types. A
    // missing node or behaviour leaves that field null, and callers have to check the parts they
    // use.
    auto find = [&p]<class T>(const char* path, T*& out) {
        Node* n = p.root->Find(path);
        out = n ? n->GetBehaviour<T>() : nullptr;
    };
    find("Main Camera", p.camera);
    // Same node as the camera; only the requested type differs.
    find("Main Camera", p.shake);
    p.field = p.root->Find("Field");
    p.mapRoot = p.root->Find("Field/Map");
    find("GameManager", p.gameManager);
    find("BallManager", p.ballManager);
    find("BrickManager", p.brickManager);
    find("EffectManager", p.effectManager);
    find("Canvas/TouchSurface", p.touchManager);
    // This node is made by SceneGameHud::Build, so the name here has to agree with the one given
    // there.
    find("Hud", p.hud);
    return p;
}
