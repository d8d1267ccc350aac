#include "field/views/GameBrickView.h"

#include "art/ArtPaths.h"
#include "ingame/BrickData.h"
#include "ingame/IngameData.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "field/views/BrickNumber.h"
#include "field/views/SplashLightningEffect.h"
#include "tables/ConstData.h"
#include "ui/SpriteManager.h"
#include "util/Tween.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::Vector3;

void SetNodeActive(Node* n, bool active) {
    if (n) {
        n->SetActive(active);
    }
}

constexpr int kBrickSets = 3;
constexpr int kShapes = static_cast<int>(BRICK_SHAPE::bomb) + 1;
constexpr int kColors = static_cast<int>(BRICK_COLOR_TYPE::MAX);

int BrickSet() {
    return std::clamp(Data::Ingame::brickType, 1, kBrickSets);
}

std::string MakeFlashSprite(int set, BRICK_SHAPE shape) {
    switch (shape) {
        case BRICK_SHAPE::square:
        case BRICK_SHAPE::triangle:
        case BRICK_SHAPE::regular_triangle:
        case BRICK_SHAPE::diamond:
        case BRICK_SHAPE::circle:
            return ArtPaths::Field::BrickFlash(set, static_cast<int>(shape) + 1);
        case BRICK_SHAPE::open_and_close:
            return ArtPaths::Field::BrickFlash(set, 1);
        default:
            // The common bricks are plain squares.
            return ArtPaths::Field::BrickFlash(0, 1);
    }
}

// Every path a brick view shows, for each brick set; built on first use, kept for the run.
struct BrickPaths {
    std::array<std::array<std::array<std::string, kColors>, kShapes>, kBrickSets> picture;
    std::array<std::array<std::string, kShapes>, kBrickSets> flash;
    std::array<std::string, kShapes> splash;

    // The entry of brick set `set` (1..kBrickSets).
    template <class Sets>
    static auto& At(Sets& sets, int set) {
        return sets[static_cast<std::size_t>(set - 1)];
    }

    BrickPaths() {
        for (int set = 1; set <= kBrickSets; ++set) {
            for (int shape = 0; shape < kShapes; ++shape) {
                const auto s = static_cast<BRICK_SHAPE>(shape);
                for (int color = 0; color < kColors; ++color) {
                    At(picture, set)[static_cast<std::size_t>(shape)][static_cast<std::size_t>(color)] =
                        SpriteManager::GetBrickPath(set, s, static_cast<BRICK_COLOR_TYPE>(color));
                }
                At(flash, set)[static_cast<std::size_t>(shape)] = MakeFlashSprite(set, s);
            }
        }
        for (int shape = 0; shape < kShapes; ++shape) {
            splash[static_cast<std::size_t>(shape)] =
                SpriteManager::GetSplashPath(static_cast<BRICK_SHAPE>(shape));
        }
    }
    static const BrickPaths& Get() {
        static const BrickPaths paths;
        return paths;
    }
};

bool ValidShape(BRICK_SHAPE shape) {
    return static_cast<int>(shape) >= 0 && static_cast<int>(shape) < kShapes;
}

// Holds a path made outside the table (a broken set, shape or colour) for the caller to read.
const std::string& Uncached(std::string path) {
    static std::string held;
    held = std::move(path);
    return held;
}

}  // namespace

const std::string& GameBrickView::FlashSprite(BRICK_SHAPE shape) {
    if (!ValidShape(shape)) {
        return Uncached(MakeFlashSprite(BrickSet(), shape));
    }
    return BrickPaths::At(BrickPaths::Get().flash, BrickSet())[static_cast<std::size_t>(shape)];
}

const std::string& GameBrickView::BrickSprite(BRICK_SHAPE shape, BRICK_COLOR_TYPE color) {
    const int set = Data::Ingame::brickType;
    if (set < 1 || set > kBrickSets || !ValidShape(shape) || static_cast<int>(color) < 0 ||
        static_cast<int>(color) >= kColors) {
        // Logged and mended by the sprite manager, as before the table.
        return Uncached(SpriteManager::GetBrickPath(shape, color));
    }
    const auto& pictures = BrickPaths::At(BrickPaths::Get().picture, set);
    return pictures[static_cast<std::size_t>(shape)][static_cast<std::size_t>(color)];
}

const std::string& GameBrickView::SplashSprite(BRICK_SHAPE shape) {
    if (!ValidShape(shape)) {
        return Uncached(SpriteManager::GetSplashPath(shape));
    }
    return BrickPaths::Get().splash[static_cast<std::size_t>(shape)];
}

GameBrickView::NumberFit GameBrickView::NumberFitFor(BRICK_SHAPE shape) {
    // The widest box of digits (about 0.7 em high) around the catalogue's number point that stays
    // inside the outline, with a small margin.
    switch (shape) {
        case BRICK_SHAPE::triangle:
            return {0.22f, 0.31f};
        case BRICK_SHAPE::regular_triangle:
            return {0.22f, 0.34f};
        case BRICK_SHAPE::diamond:
            return {0.26f, 0.4f};
        case BRICK_SHAPE::circle:
            return {0.28f, 0.5f};
        default:
            return {0.3f, 0.54f};
    }
}

// ---------------------------------------------------------------------------------------------
// Template helpers

Node* GameBrickView::MakeRoot(engine::SceneTree& tree, Node* parent, const char* name) {
    Node* root = tree.CreateNode(name, parent);
    const int block = engine::PhysicsLayers::NameToLayer("block");
    if (block < 0) {
        engine::Log::Error(
            "brick views: the physics table has no layer \"block\"; bricks use the default layer");
    }
    root->SetLayer(std::max(block, 0));
    return root;
}

engine::SpriteRenderer* GameBrickView::AddSprite(Node* parent, const char* name, const std::string& path,
                                                 Vector2 size, Vector3 at) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(at);
    auto* s = n->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = path;
    s->size = size;
    s->sortingOrder = kSortingOrder;
    return s;
}

void GameBrickView::BuildCommonParts(engine::SceneTree& tree, Node* root) {
    const Vector2 size{ConstData::brickImgSize, ConstData::brickImgSize};
    m_transRoot = root->CreateChild("Root");
    m_spriteRenderBlock = AddSprite(m_transRoot, "Block", "", size, {0.0f, kAnchorToCentre, 0.0f});
    m_spriteCollisionEffectFront =
        AddSprite(m_transRoot, "Flash", "", size, {0.0f, kAnchorToCentre, kDepthFlash});
    m_spriteCollisionEffectFront->node()->SetActive(false);
    m_objEffectSplash = m_transRoot->CreateChild("EffectSplash");
    m_objEffectSplash->SetLocalPosition({0.0f, kAnchorToCentre, kDepthSplash});
    m_spriteSplashEffect = AddSprite(m_objEffectSplash, "Splash", "", size, {});
    m_objEffectSplash->SetActive(false);
    m_textHP =
        BrickNumber::Create(m_transRoot, "Number", {0.0f, kAnchorToCentre, kDepthNumber}, kSortingOrder);
    // The crackle is the effect layer's; without it a splash hit shows the splash picture alone.
    if (engine::Registry::HasTemplate("SplashLightningEffect")) {
        if (Node* crackle = tree.Instantiate("SplashLightningEffect", root)) {
            crackle->SetLocalPosition({0.0f, 0.0f, kDepthSplash});
            m_splashLightningEffect = crackle->GetBehaviourInChildren<SplashLightningEffect>(true);
            crackle->SetActive(false);
        }
    }
    ResetEffects();
}

// ---------------------------------------------------------------------------------------------
// Binding and look

void GameBrickView::Awake() {
    if (m_curveMoveDown.length() == 0) {
        // Pressed down as the field lands one row lower, a small rebound, then rest.
        m_curveMoveDown = Util::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f},
                                                {0.3f, 0.8f, 0.0f, 0.0f},
                                                {0.65f, 1.06f, 0.0f, 0.0f},
                                                {1.0f, 1.0f, 0.0f, 0.0f}});
    }
}

void GameBrickView::SetData(std::shared_ptr<BaseBrickData> brickData,
                            ActionCollisionBlock actionCollisionBlock) {
    m_appear = -1.0f;
    m_appearAlpha = 1.0f;
    m_tint = 1.0f;
    // Layout reads the record before the base redraws from it.
    m_brickData = brickData;
    if (m_brickData) {
        Layout();
    }
    GameBrickItem::SetData(std::move(brickData), std::move(actionCollisionBlock));
    ApplyColors();
}

const std::string& GameBrickView::PictureSprite() const {
    BRICK_COLOR_TYPE* color = BrickColor(*m_brickData);
    return BrickSprite(m_brickData->type, color ? *color : BRICK_COLOR_TYPE::blue);
}

void GameBrickView::OnRefreshLook() {
    if (!m_brickData) {
        return;
    }
    if (m_spriteRenderBlock) {
        m_spriteRenderBlock->sprite = PictureSprite();
    }
    if (m_spriteCollisionEffectFront) {
        m_spriteCollisionEffectFront->sprite = FlashSprite(m_brickData->type);
    }
    if (m_spriteSplashEffect) {
        m_spriteSplashEffect->sprite = SplashSprite(m_brickData->type);
    }
    ApplyColors();
}

void GameBrickView::OnHpChanged() {
    if (m_textHP) {
        m_textHP->SetValue(HasNumber() && m_brickData ? m_brickData->hp : 0);
    }
}

void GameBrickView::OnColliderEnabled(bool enabled) {
    if (m_collider) {
        m_collider->SetEnabled(enabled);
    }
}

float GameBrickView::lookAlpha() const {
    return RestAlpha() * m_appearAlpha;
}

void GameBrickView::ApplyColors() {
    const float alpha = lookAlpha();
    if (m_spriteRenderBlock) {
        m_spriteRenderBlock->color = Color(m_tint, m_tint, m_tint, alpha);
    }
    for (engine::SpriteRenderer* s : m_fadeSprites) {
        if (s) {
            s->color = Color(s->color.r, s->color.g, s->color.b, alpha);
        }
    }
    if (m_textHP) {
        m_textHP->SetColor(NumberColor());
        m_textHP->SetAlpha(alpha);
    }
}

void GameBrickView::ReshapeCollider(const std::function<void()>& change) {
    if (!m_collider) {
        return;
    }
    const bool enabled = m_collider->enabled();
    m_collider->SetEnabled(false);
    change();
    m_collider->SetEnabled(enabled);
}

void GameBrickView::PlacePictures(Vector3 centre, Vector2 size, float degrees) {
    const Vector3 turn{0.0f, 0.0f, degrees};
    if (m_spriteRenderBlock) {
        m_spriteRenderBlock->size = size;
        m_spriteRenderBlock->node()->SetLocalPosition({centre.x, centre.y, 0.0f});
        m_spriteRenderBlock->node()->SetLocalEulerAngles(turn);
    }
    if (m_spriteCollisionEffectFront) {
        m_spriteCollisionEffectFront->size = size;
        m_spriteCollisionEffectFront->node()->SetLocalPosition({centre.x, centre.y, kDepthFlash});
        m_spriteCollisionEffectFront->node()->SetLocalEulerAngles(turn);
    }
    if (m_objEffectSplash) {
        m_objEffectSplash->SetLocalPosition({centre.x, centre.y, kDepthSplash});
        m_objEffectSplash->SetLocalEulerAngles(turn);
    }
    if (m_spriteSplashEffect) {
        m_spriteSplashEffect->size = size;
    }
}

void GameBrickView::SetSplashOutline(const std::vector<Vector2>& points, int width, int height) {
    if (m_splashLightningEffect) {
        m_splashLightningEffect->SetData(points, width, height);
    }
}

std::vector<Vector2> GameBrickView::Outline(BRICK_SHAPE shape, BRICK_ROTATION_TYPE rotation) {
    if (const BrickShapeData* data = Data::Brick::GetBrickShapeData(shape, rotation);
        data && data->arrayPoints.size() >= 3) {
        return data->arrayPoints;
    }
    static std::set<std::pair<int, int>> logged;
    if (logged.insert({static_cast<int>(shape), static_cast<int>(rotation)}).second) {
        engine::Log::Warning("brick views: no outline for shape " + std::to_string(static_cast<int>(shape)) +
                             " rotation " + std::to_string(static_cast<int>(rotation)) +
                             "; drawn as a square");
    }
    constexpr float h = ConstData::brickAreaSize * 0.5f;
    return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

Vector3 GameBrickView::NumberPosition(BRICK_SHAPE shape, BRICK_ROTATION_TYPE rotation) {
    if (const BrickHpPosiData* data = Data::Brick::GetBrickHpPosiData(shape, rotation)) {
        return {data->posi.x, data->posi.y + kAnchorToCentre, kDepthNumber};
    }
    return {0.0f, kAnchorToCentre, kDepthNumber};
}

// ---------------------------------------------------------------------------------------------
// Contacts and effects

void GameBrickView::OnCollisionEnter(const engine::Collision& collision) {
    if (m_sound) {
        m_sound->Play(Data::Ingame::enableSplash ? "brickImpact_useSkill" : "brickImpact");
    }
    OnBallContact(collision.layer());
}

void GameBrickView::CollisionEffect(bool isSplash) {
    GameBrickItem::CollisionEffect(isSplash);
    if (!node()->activeInHierarchy()) {
        return;
    }
    if (HasHitEffect() && !isFlashing()) {
        m_hitFlash = 0.0f;
        BeginHitFlash();
    }
    if (isSplash && HasSplashLook()) {
        m_splash = 0.0f;  // a new hit shows it for the whole time again
        ShowSplash(true);
    }
}

void GameBrickView::BeginHitFlash() {
    if (engine::SpriteRenderer* flash = m_spriteCollisionEffectFront) {
        flash->color = Color(1.0f, 1.0f, 1.0f, kFlashAlpha);
        flash->node()->SetActive(true);
    }
}

bool GameBrickView::StepHitFlash(float elapsed) {
    if (m_textHP) {
        // The number swells and shrinks back once.
        const float p = Util::Tween::PingPongPhase(elapsed / kNumberPulseTime);
        const float s = elapsed < kNumberPulseTime ? 1.0f + (kNumberPulseScale - 1.0f) * p : 1.0f;
        m_textHP->node()->SetLocalScale({s, s, 1.0f});
    }
    const float fade = (elapsed - kFlashHold) / kFlashFade;
    engine::SpriteRenderer* flash = m_spriteCollisionEffectFront;
    if (fade >= 1.0f) {
        if (flash) {
            flash->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
            flash->node()->SetActive(false);
        }
        return false;
    }
    if (flash && fade > 0.0f) {
        flash->color = Color(1.0f, 1.0f, 1.0f, kFlashAlpha * (1.0f - fade));
    }
    return true;
}

void GameBrickView::Update() {
    if (m_hitFlash < 0.0f && m_splash < 0.0f && m_squash < 0.0f && m_appear < 0.0f) {
        return;  // at rest, as most bricks are most of the time
    }
    const float dt = engine::Time::deltaTime();
    if (m_hitFlash >= 0.0f) {
        m_hitFlash += dt;
        if (!StepHitFlash(m_hitFlash)) {
            m_hitFlash = -1.0f;
        }
    }
    if (m_splash >= 0.0f) {
        m_splash += dt;
        if (m_splash >= kSplashTime) {
            m_splash = -1.0f;
            ShowSplash(false);
        }
    }
    if (m_squash >= 0.0f) {
        m_squash += dt;
        StepSquash();
    }
    if (m_appear >= 0.0f) {
        m_appear += dt;
        StepAppear();
    }
}

void GameBrickView::ShowSplash(bool show) {
    const bool picture = show && m_spriteSplashEffect && !m_spriteSplashEffect->sprite.empty();
    SetNodeActive(m_objEffectSplash, picture);
    if (m_splashLightningEffect) {
        m_splashLightningEffect->node()->SetActive(show);
    }
}

bool GameBrickView::isSplashShown() const {
    return (m_objEffectSplash && m_objEffectSplash->activeSelf()) ||
           (m_splashLightningEffect && m_splashLightningEffect->node()->activeSelf());
}

void GameBrickView::SetNextRound() {
    GameBrickItem::SetNextRound();
    StartSquash();
}

void GameBrickView::StartSquash() {
    m_squash = -1.0f;
    if (!m_transRoot || !node()->activeInHierarchy()) {
        return;
    }
    m_squash = 0.0f;
    StepSquash();
}

void GameBrickView::StepSquash() {
    const float t = (m_squash - kSquashDelay) / kSquashTime;
    if (t >= 1.0f) {
        m_squash = -1.0f;
        m_transRoot->SetLocalScale(Vector3::One());
        return;
    }
    // Held at the curve's start through the delay.
    const Vector3 s = m_transRoot->localScale();
    m_transRoot->SetLocalScale({s.x, m_curveMoveDown.Evaluate(std::max(t, 0.0f)), s.z});
}

void GameBrickView::AppearNewBlock() {
    GameBrickItem::AppearNewBlock();
    m_appear = -1.0f;
    if (!node()->activeInHierarchy()) {
        m_appearAlpha = 1.0f;
        ApplyColors();
        return;
    }
    m_appear = 0.0f;
    StepAppear();
}

void GameBrickView::StepAppear() {
    m_appearAlpha = std::min(m_appear / kAppearTime, 1.0f);
    if (m_appearAlpha >= 1.0f) {
        m_appear = -1.0f;
    }
    ApplyColors();
}

void GameBrickView::EffectReduceHpItem() {
    if (!HasHitEffect() || !m_transRoot || !node()->activeInHierarchy() || m_routineReduceHp.IsRunning()) {
        return;
    }
    m_routineReduceHp = StartRoutine(
        Util::Tween::TweenScalePingPong(m_transRoot, Vector3::One(), {1.12f, 1.12f, 1.0f}, kReduceHpTime,
                                        false, Util::EASING_TYPE::linear, nullptr));
}

void GameBrickView::ResetEffects() {
    m_hitFlash = -1.0f;
    m_splash = -1.0f;
    m_squash = -1.0f;
    StopRoutine(m_routineReduceHp);
    if (m_transRoot) {
        m_transRoot->SetLocalPosition({});
        m_transRoot->SetLocalScale(Vector3::One());
    }
    if (m_textHP) {
        m_textHP->node()->SetLocalScale(Vector3::One());
    }
    if (m_spriteCollisionEffectFront) {
        m_spriteCollisionEffectFront->node()->SetActive(false);
    }
    ShowSplash(false);
    m_tint = 1.0f;
    ApplyColors();
}

void GameBrickView::OnEnable() {
    ResetEffects();
}

void GameBrickView::OnDisable() {
    // A fade cut short leaves the view at rest.
    m_appear = -1.0f;
    m_appearAlpha = 1.0f;
    ResetEffects();
}
