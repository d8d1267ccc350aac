/*
 * Builds a scene that shows the bricks without a round being played. BuildBrickSandbox loads the
 * tables if needed, fills the shared Data::Ingame grid from SandboxMap, then makes the camera, the
 * background and a GameBrickManager. BrickSandboxDriver::Start hands the bricks of that grid to
 * the manager and sets the special states; its Update replays the effects. The driver finds its
 * bricks by fixed cell numbers, so a brick moved in SandboxMap needs the matching cell changed in
 * the driver.
 */
#include "app/BrickSandbox.h"

#include "art/ArtPaths.h"
#include "ingame/BrickData.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "effects/EffectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/time/Time.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManager.h"
#include "field/GameBrickManagerSeam.h"
#include "field/views/RegisterBrickViews.h"
#include "tables/ConstData.h"
#include "tables/Table.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using engine::Node;
using engine::Vector3;

// The events array in SandboxMap has one entry per column, so a larger kColumns would read past
// its end.
constexpr int kColumns = 11;
constexpr int kRows = 13;

// Shorthand for one table entry, with the enums stored as int. The defaults give a brick of one
// cell with colour 0, no rotation and no event.
TableGameBrick Brick(int x, int y, int hp, BRICK_SHAPE t, int c = 0, int r = 0,
                     BRICK_EVENT_TYPE e = BRICK_EVENT_TYPE::NONE, int w = 1, int h = 1) {
    TableGameBrick b;
    b.x = x;
    b.y = y;
    b.hp = hp;
    b.t = static_cast<int>(t);
    b.c = c;
    b.r = r;
    b.e = static_cast<int>(e);
    b.w = w;
    b.h = h;
    return b;
}

// Row 0 is the bottom row.
TableMap SandboxMap() {
    using S = BRICK_SHAPE;
    using E = BRICK_EVENT_TYPE;
    TableMap map;
    map.name = "brick sandbox";
    map.w = kColumns;
    map.h = kRows;
    // Every colour, and numbers from one digit to three.
    const int hps[] = {1, 5, 12, 25, 48, 99, 150, 500, 978};
    // hps has nine numbers, one for each colour index 0 to 8; the two bricks after the loop fill
    // columns 9 and 10.
    for (int c = 0; c < 9; ++c) {
        map.br.push_back(Brick(c, 12, hps[c], S::square, c));
    }
    map.br.push_back(Brick(9, 12, 7, S::square, 3, 0, E::gift));
    map.br.push_back(Brick(10, 12, 9999, S::square, 6));
    // Shapes in every rotation.
    for (int r = 0; r < 4; ++r) {
        // Two groups share the row: r = 2 puts a triangle in column 2 and a regular_triangle in
        // column 6, both with rotation 2.
        map.br.push_back(Brick(r, 10, 8 + r, S::triangle, r, r));
        map.br.push_back(Brick(4 + r, 10, 40 + r, S::regular_triangle, 4 + r, r));
    }
    map.br.push_back(Brick(8, 10, 16, S::diamond, 8));
    map.br.push_back(Brick(9, 10, 978, S::diamond, 2, 1));
    map.br.push_back(Brick(10, 10, 64, S::circle, 5));
    // Event marks.
    const E events[] = {E::bomb,   E::bomb_left_right, E::bomb_up_down, E::bomb_4direction,
                        E::bomb_x, E::missile,         E::lightning,    E::gems,
                        E::fix,    E::laser,           E::key};
    for (int x = 0; x < kColumns; ++x) {
        // Colours end at 8, so x % 9 starts again at column 9, and the key in column 10 gets
        // colour 1. The driver relies on two cells of this row: lightning at (6, 9) and the key at
        // (10, 9).
        map.br.push_back(Brick(x, 9, 10 + x, S::square, x % 9, 0, events[x]));
    }
    // Saw sides, locks, opening and closing, see-through, unbreakable.
    map.br.push_back(Brick(0, 8, 6, S::square, 1, 0, E::saw_up));
    map.br.push_back(Brick(1, 8, 6, S::square, 2, 0, E::saw_right));
    map.br.push_back(Brick(2, 8, 6, S::square, 3, 0, E::saw_down));
    map.br.push_back(Brick(3, 8, 6, S::square, 4, 0, E::saw_left));
    map.br.push_back(Brick(4, 8, 30, S::square, 0, 0, E::locks));
    // Start unlocks this brick with the key from (10, 9) and leaves the lock at (4, 8) alone, so
    // both looks can be compared.
    map.br.push_back(Brick(5, 8, 30, S::square, 7, 0, E::locks));
    map.br.push_back(Brick(6, 8, 14, S::open_and_close, 4));
    // One of a pair: Start closes this one and leaves column 6 as built. In the same way it makes
    // column 9 see-through and leaves column 8.
    map.br.push_back(Brick(7, 8, 14, S::open_and_close, 6));
    map.br.push_back(Brick(8, 8, 20, S::transparency));
    map.br.push_back(Brick(9, 8, 20, S::transparency));
    map.br.push_back(Brick(10, 8, 1, S::unbreakable));
    // Several cells and the bomb.
    map.br.push_back(Brick(0, 5, 120, S::square, 0, 0, E::NONE, 2, 2));
    // Each anchor is the one before plus that brick's width: 0 + 2 = 2, 2 + 3 = 5, 5 + 2 = 7, 7 +
    // 2 = 9. At column 7 two flat bricks in rows 5 and 6 fill the height of two that their
    // neighbours have.
    map.br.push_back(Brick(2, 5, 340, S::square, 5, 0, E::NONE, 3, 2));
    map.br.push_back(Brick(5, 5, 3, S::bomb, 0, 0, E::NONE, 2, 2));
    map.br.push_back(Brick(7, 5, 77, S::square, 8, 0, E::NONE, 2, 1));
    map.br.push_back(Brick(7, 6, 78, S::square, 3, 0, E::NONE, 2, 1));
    map.br.push_back(Brick(9, 5, 250, S::square, 1, 0, E::NONE, 1, 2));
    // Hit looks and the longest numbers on the small shapes.
    map.br.push_back(Brick(0, 3, 40, S::square, 1));
    // Columns 0, 1 and 2 of this row are the ones Update hits: the flash, the splash and the bomb.
    map.br.push_back(Brick(1, 3, 40, S::square, 4));
    map.br.push_back(Brick(2, 3, 40, S::bomb));
    map.br.push_back(Brick(4, 3, 978, S::triangle, 2, 0));
    map.br.push_back(Brick(5, 3, 978, S::triangle, 6, 2));
    map.br.push_back(Brick(6, 3, 978, S::regular_triangle, 7, 0));
    map.br.push_back(Brick(7, 3, 978, S::regular_triangle, 0, 2));
    map.br.push_back(Brick(8, 3, 978, S::diamond, 3));
    map.br.push_back(Brick(9, 3, 978, S::circle, 4));
    map.br.push_back(Brick(10, 3, 978, S::open_and_close, 1));
    return map;
}

// Puts the sandbox map into the field without the drop-in, then keeps the passing looks going.
class BrickSandboxDriver : public engine::Behaviour {
public:
    // Set by BuildBrickSandbox right after the driver is added; Start uses it without a null test.
    GameBrickManager* manager = nullptr;

    void Start() override {
        using D = Data::Ingame;
        auto& grid = D::m_arrayTiles;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                GameTilePtr tile = grid.Get(x, y);
                if (auto brick = TileAs<BaseBrickData>(tile)) {
                    // The column is test enough: the other open_and_close bricks stand in columns
                    // 6 and 10. The state is written before SetBrick receives the brick.
                    if (auto open = TileAs<GameOpenCloseBrickData>(tile); open && x == 7) {
                        open->isOpen = false;
                    }
                    if (auto clear = TileAs<GameTransparentBrickData>(tile); clear && x == 9) {
                        clear->isTransparent = true;
                    }
                    GameBrickManager::Seam(*manager).SetBrick(brick, x, y, false);
                } else if (tile) {
                    tile->posiX = x;
                    tile->posiY = y;
                }
            }
        }
        // Bombs wait hidden for the opening show; here they are shown at once.
        if (auto bomb = TileAs<BaseBrickData>(grid.Get(5, 5)); bomb && bomb->brickItem) {
            bomb->brickItem->SetNextRound();
        }
        if (auto bomb = TileAs<BaseBrickData>(grid.Get(2, 3)); bomb && bomb->brickItem) {
            bomb->brickItem->SetNextRound();
        }
        GameBrickManager::Seam(*manager).SetGuardBrick(false, true, false);
        if (auto locked = View(5, 8)) {
            locked->Unlock(TileBrick(grid.Get(10, 9)));
        }
    }

    void Update() override {
        m_time += engine::Time::deltaTime();
        if (m_time < m_next) {
            return;
        }
        // Counted from the current time, not from the last due time, so a long frame causes one
        // replay and not a burst. At 1/60 s a frame, the first replay comes on the second frame
        // (0.033 passes 0.02) and the next is due at 0.333.
        m_next = m_time + 0.3f;
        if (auto* flash = View(0, 3)) {
            flash->CollisionEffect(false);
        }
        if (auto* splash = View(1, 3)) {
            splash->CollisionEffect(true);
        }
        if (auto* bomb = View(2, 3)) {
            bomb->CollisionEffect(false);
        }
        if (auto* lightning = View(6, 9)) {
            GameBrickItem::BrickList targets;
            // The targets lie up left, straight up, up right and down left of the lightning brick.
            // A cell without a brick is left out of the list.
            for (auto [x, y] : {std::pair{4, 10}, {6, 12}, {8, 10}, {5, 8}}) {
                if (auto brick = TileBrick(Data::Ingame::m_arrayTiles.Get(x, y))) {
                    targets.push_back(brick);
                }
            }
            lightning->ShowLightning(targets);
        }
    }

private:
    // Looks the view up afresh on each call, so no pointer is kept from frame to frame. Gives null
    // when the cell has no brick or the brick has no view, which the callers test.
    static GameBrickItem* View(int x, int y) {
        auto brick = TileBrick(Data::Ingame::m_arrayTiles.Get(x, y));
        return brick ? brick->brickItem.Get() : nullptr;
    }

    float m_time = 0.0f;
    float m_next = 0.02f;
};

void BuildBrickSandbox(engine::SceneTree& tree) {
    // An empty brickShape is taken as the sign that the tables are not loaded yet; if they are,
    // they are not read again.
    if (Data::Brick::brickShape.empty()) {
        Table::LoadAll();
        Data::Brick::LoadData();
    }
    if (!engine::PhysicsWorld::Of(&tree)) {
        engine::Log::Dev("brick sandbox: no physics world; colliders stay idle");
    }
    Controller::Ingame::Reset();
    const TableMap map = SandboxMap();
    Data::Ingame::mapX = map.w;
    // The height comes from the width, not from map.h, and must be set before fieldHeight is
    // worked out below.
    Data::Ingame::mapY = GetMapY(map.w);
    Data::Ingame::brickType = 1;
    Controller::Ingame::SetBlockData(map);

    Node* camera = tree.CreateNode("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0.0f, 0.6f, -10.0f});
    camera->AddBehaviour<engine::Camera>()->orthographicSize = 8.3f;

    const float fieldWidth = static_cast<float>(kColumns) * ConstData::blockGap;
    const float fieldHeight = static_cast<float>(Data::Ingame::mapY) * ConstData::blockGap;
    Node* world = tree.CreateNode("BrickSandbox");
    Node* back = world->CreateChild("Field");
    back->SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto* backSprite = back->AddBehaviour<engine::SpriteRenderer>();
    backSprite->sprite = ArtPaths::Field::kBackground;
    backSprite->size = {fieldWidth, fieldHeight + 0.4f};
    backSprite->sortingOrder = -10;

    Node* title = world->CreateChild("Title");
    title->SetLocalPosition({0.0f, fieldHeight * 0.5f + 0.8f, 0.0f});
    auto* label = title->AddBehaviour<engine::TextRenderer>();
    label->text = "Bricks";
    label->fontSize = 0.5f;
    label->bold = true;
    label->color = engine::Color::FromHex(0xFFD84A);

    // Cell (x, y) anchors at (x * 0.65, y * 0.65) under the block root: centre the columns.
    Node* managerNode = world->CreateChild("BrickManager");
    auto* manager = managerNode->AddBehaviour<GameBrickManager>();
    manager->m_transRootMap = managerNode->CreateChild("RootMap");
    // Eleven anchors span only ten gaps, so one gap is taken off the width. With a gap of 0.65 the
    // field is 7.15 wide and the root goes to x = -3.25: column 0 sits at -3.25, column 5 at 0 and
    // column 10 at 3.25.
    manager->m_transRootMap->SetLocalPosition(
        {-(fieldWidth - ConstData::blockGap) * 0.5f, -fieldHeight * 0.5f, 0.0f});
    // Both callbacks are empty, since there is no round here to react to them.
    manager->Init([](const std::shared_ptr<BaseBrickData>&, bool) {},
                  [](const std::shared_ptr<GameBuffData>&) {});
    auto* driver = managerNode->AddBehaviour<BrickSandboxDriver>();
    driver->manager = manager;
}

}  // namespace

void RegisterBrickSandbox() {
    RegisterEffectTemplates();
    RegisterBrickViews();
    // Only the builder is registered; the nodes are made when the scene is loaded by name.
    engine::Registry::RegisterScene("SceneBrickSandbox", BuildBrickSandbox);
}
