#include "effects/EffectsSandbox.h"

#include "ingame/IngameData.h"

#include "effects/EffectShake.h"
#include "effects/EffectTemplates.h"
#include "effects/EndAlertEffect.h"
#include "effects/GameEffectManager.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRate.h"
#include "engine/render/SpriteRenderer.h"
#include "field/EffectArt.h"
#include "field/views/EffectLightning.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::SceneTree;
using engine::Vector3;

constexpr int kMapX = 11;
constexpr int kMapY = 13;
constexpr float kCell = 0.65f;
// Cell (0, 0) in the world: the 11 x 13 field centred on the camera.
const Vector3 kFieldOrigin{-3.25f, -3.9f, 0.0f};

std::shared_ptr<GameNormalBrickData> MakeBrick(int x, int y, BRICK_COLOR_TYPE color, BRICK_SHAPE shape,
                                               BRICK_EVENT_TYPE event = BRICK_EVENT_TYPE::NONE) {
    auto brick = std::make_shared<GameNormalBrickData>();
    brick->x = brick->posiX = x;
    brick->y = brick->posiY = y;
    brick->hp = 1;
    brick->color = color;
    brick->type = shape;
    brick->eventType = event;
    return brick;
}

// Plays the effects on a schedule of frames, and hides a brick's picture when it explodes.
class EffectsSandboxDriver : public engine::Behaviour {
public:
    GameEffectManager* effects = nullptr;
    EndAlertEffect* alert = nullptr;
    EffectLightning* lightning = nullptr;
    EffectShake* shake = nullptr;
    Node* bricksRoot = nullptr;
    std::vector<std::shared_ptr<GameNormalBrickData>> bricks;

    void Update() override {
        ++m_frame;
        if (m_frame == 1) {
            alert->SetAlert(true);
            effects->ShowMissileEffect(5, 1, Find(9, 11), nullptr);
            effects->ShowEffectGetGem(2, 8, nullptr);
            effects->ShowStartItemEffect(START_ITEM_TYPE::LASER, kFieldOrigin + Vector3{1.0f, -1.2f, 0.0f},
                                         kFieldOrigin + Vector3{2.0f * kCell, 3.0f * kCell, 0.0f}, nullptr);
            effects->ShowAddBall(kFieldOrigin + Vector3{5.0f * kCell, -0.5f, 0.0f}, nullptr);
            shake->PlayShake(0.15f, 0.25f, nullptr);  // back at rest well before frame 20
        } else if (m_frame == 8) {
            Explode(3, 6);
            Explode(7, 7);
        } else if (m_frame == 12) {
            Explode(1, 9);
            effects->ShowBoomLineExplosion(Find(1, 9));
            Explode(6, 4);
            effects->ShowBoomCrossExplosion(Find(6, 4), false);
            effects->ShowBoomExplosion(Find(8, 2));
        } else if (m_frame == 14) {
            if (lightning) {
                lightning->ShowEffect(4, 10, {Find(9, 11), Find(7, 7), Find(2, 11)});
            }
        } else if (m_frame == 15) {
            HidePicture(10, 6);
            effects->ShowBlockForceExplosion(Find(10, 6));
            HidePicture(0, 3);
            effects->ShowKeyOpenEvent(Find(0, 3));
        } else if (m_frame == 17) {
            effects->ShowLaserEffect(5, 5, BUFF_TYPE::LASER_CROSS);
            effects->ShowEffectGetSplashPoint(9, 4, nullptr);
        }
    }

private:
    std::shared_ptr<GameNormalBrickData> Find(int x, int y) const {
        for (const auto& brick : bricks) {
            if (brick->posiX == x && brick->posiY == y) {
                return brick;
            }
        }
        return MakeBrick(x, y, BRICK_COLOR_TYPE::blue, BRICK_SHAPE::square);
    }
    void HidePicture(int x, int y) {
        if (Node* view = bricksRoot->Find("brick_" + std::to_string(x) + "_" + std::to_string(y))) {
            view->SetActive(false);
        }
    }
    void Explode(int x, int y) {
        auto brick = Find(x, y);
        HidePicture(x, y);
        effects->ShowBlockExplosion(brick);
        effects->ShowScoreEffect(brick, 10 * ++m_combo);
    }

    int m_frame = 0;
    int m_combo = 0;
};

std::string BrickPicture(const GameNormalBrickData& brick) {
    return "Bricks/Bricks1/brick_" + std::to_string(static_cast<int>(brick.color) + 1) + "_" +
           std::to_string(static_cast<int>(brick.type) + 1);
}

void BuildEffectsSandbox(SceneTree& tree) {
    Data::Ingame::Clear();
    Data::Ingame::mapX = kMapX;
    Data::Ingame::mapY = kMapY;
    Data::Ingame::m_arrayTiles.Reset(kMapX, kMapY);
    RegisterEffectTemplates();

    Node* camera = tree.CreateNode("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera->AddBehaviour<engine::Camera>();
    camera->AddBehaviour<engine::CameraRate>();
    auto* shake = camera->AddBehaviour<EffectShake>();

    Node* world = tree.CreateNode("EffectsSandbox");
    Node* back = tree.CreateNode("Field", world);
    back->SetLocalPosition({0.0f, 0.0f, 10.0f});
    auto* backSprite = back->AddBehaviour<engine::SpriteRenderer>();
    backSprite->sprite = EffectArt::Field::kBackground;
    backSprite->size = {7.15f, 9.0f};
    backSprite->sortingOrder = -10;

    Node* fieldRoot = tree.CreateNode("RootMap", world);
    fieldRoot->SetLocalPosition(kFieldOrigin);
    Node* bricksRoot = tree.CreateNode("Bricks", fieldRoot);

    std::vector<std::shared_ptr<GameNormalBrickData>> bricks = {
        MakeBrick(3, 6, BRICK_COLOR_TYPE::orange, BRICK_SHAPE::square),
        MakeBrick(7, 7, BRICK_COLOR_TYPE::mint, BRICK_SHAPE::triangle),
        MakeBrick(1, 9, BRICK_COLOR_TYPE::pink, BRICK_SHAPE::square, BRICK_EVENT_TYPE::bomb_left_right),
        MakeBrick(6, 4, BRICK_COLOR_TYPE::purple, BRICK_SHAPE::square, BRICK_EVENT_TYPE::bomb_x),
        MakeBrick(8, 2, BRICK_COLOR_TYPE::red, BRICK_SHAPE::circle, BRICK_EVENT_TYPE::bomb),
        MakeBrick(9, 11, BRICK_COLOR_TYPE::blue, BRICK_SHAPE::diamond),
        MakeBrick(2, 11, BRICK_COLOR_TYPE::yellow, BRICK_SHAPE::square),
        MakeBrick(4, 10, BRICK_COLOR_TYPE::green, BRICK_SHAPE::square, BRICK_EVENT_TYPE::lightning),
        MakeBrick(0, 3, BRICK_COLOR_TYPE::lightgreen, BRICK_SHAPE::regular_triangle),
        MakeBrick(10, 6, BRICK_COLOR_TYPE::orange, BRICK_SHAPE::circle),
        MakeBrick(5, 1, BRICK_COLOR_TYPE::purple, BRICK_SHAPE::square, BRICK_EVENT_TYPE::missile),
    };
    EffectLightning* lightning = nullptr;
    for (const auto& brick : bricks) {
        Node* view = tree.CreateNode(
            "brick_" + std::to_string(brick->posiX) + "_" + std::to_string(brick->posiY), bricksRoot);
        view->SetLocalPosition(
            {static_cast<float>(brick->posiX) * kCell, static_cast<float>(brick->posiY) * kCell, 0});
        auto* sprite = view->AddBehaviour<engine::SpriteRenderer>();
        sprite->sprite = BrickPicture(*brick);
        sprite->size = {0.63f, 0.63f};
        Data::Ingame::m_arrayTiles.Set(brick->posiX, brick->posiY, brick);
        if (brick->eventType == BRICK_EVENT_TYPE::lightning) {
            if (Node* bolt = tree.Instantiate("EffectLightning", view)) {
                lightning = bolt->GetBehaviour<EffectLightning>();
            }
        }
    }

    Node* alertNode = tree.Instantiate("EndAlertEffect", fieldRoot);
    alertNode->SetLocalPosition({-0.5f * kCell, 0.0f, 0.0f});

    Node* managerNode = tree.CreateNode("EffectManager", world);
    auto* effects = managerNode->AddBehaviour<GameEffectManager>();
    effects->m_transRootMap = fieldRoot;
    effects->Init();

    auto* driver = world->AddBehaviour<EffectsSandboxDriver>();
    driver->effects = effects;
    driver->alert = alertNode->GetBehaviour<EndAlertEffect>();
    driver->lightning = lightning;
    driver->shake = shake;
    driver->bricksRoot = bricksRoot;
    driver->bricks = std::move(bricks);
}

[[maybe_unused]] const bool kSelfRegistered = (RegisterEffectsSandbox(), true);

}  // namespace

void RegisterEffectsSandbox() {
    if (!engine::Registry::HasScene("SceneEffectsSandbox")) {
        engine::Registry::RegisterScene("SceneEffectsSandbox", BuildEffectsSandbox);
    }
}
