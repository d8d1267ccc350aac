#pragma once

#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "field/GameBrickItem.h"
#include "util/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Node;
class SceneTree;
class SpriteRenderer;
struct Collision;
}  // namespace engine

class BrickNumber;
class SplashLightningEffect;

// What every drawn brick kind shares: the picture by shape and colour, the hit-point number, the
// collider and its ball contacts, the hit flash, the splash look, the squash at the turn change
// and the fade-in. The kinds add their collider shape, their layout and their special looks.
//
// Node layout (built by each kind's template): the root is the brick's anchor (the middle of the
// bottom edge of its bottom-left cell) and holds the collider on the physics layer "block" and
// the view; "Root" (m_transRoot) squashes about the anchor and holds the pictures and the number;
// the outline crackle of a splash hit hangs off the root, unsquashed. Parts draw at one sorting
// order and are layered by depth: picture 0, marks -1, flash -2, splash look -3, number -4.
//
// Alpha of picture, marks and number = the kind's rest alpha (0.25 for a transparent brick in its
// transparent turn) times the fade-in; the flash and the splash look keep their own.
class GameBrickView : public GameBrickItem {
public:
    // Parts (set by the template).
    engine::Collider* m_collider = nullptr;
    engine::Node* m_transRoot = nullptr;
    engine::SpriteRenderer* m_spriteRenderBlock = nullptr;
    BrickNumber* m_textHP = nullptr;
    engine::SpriteRenderer* m_spriteCollisionEffectFront = nullptr;  // white silhouette: the hit flash
    engine::Node* m_objEffectSplash = nullptr;
    engine::SpriteRenderer* m_spriteSplashEffect = nullptr;
    SplashLightningEffect* m_splashLightningEffect = nullptr;  // null when the effects are not registered
    Util::AnimationCurve m_curveMoveDown;                      // vertical scale over the squash, time 0..1

    void SetData(std::shared_ptr<BaseBrickData> brickData,
                 ActionCollisionBlock actionCollisionBlock) override;
    void CollisionEffect(bool isSplash) override;
    void SetNextRound() override;
    void EffectReduceHpItem() override;
    void AppearNewBlock() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Steps the hit flash, splash look, squash and fade-in.
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static constexpr float kAnchorToCentre = 0.32f;  // field units from the anchor up to the cell's middle
    static constexpr int kSortingOrder = 1;          // above the field, below items and balls
    static constexpr float kDepthMark = -1.0f;
    static constexpr float kDepthFlash = -2.0f;
    static constexpr float kDepthSplash = -3.0f;
    static constexpr float kDepthNumber = -4.0f;
    // Seconds.
    static constexpr float kFlashAlpha = 0.9f;
    static constexpr float kFlashHold = 0.05f;
    static constexpr float kFlashFade = 0.06f;
    static constexpr float kNumberPulseScale = 1.7f;
    static constexpr float kNumberPulseTime = 0.1f;
    static constexpr float kSplashTime = 0.1f;
    static constexpr float kSquashDelay = 0.1f;
    static constexpr float kSquashTime = 0.5f;
    static constexpr float kAppearTime = 0.5f;
    static constexpr float kReduceHpTime = 0.2f;

    // Picture paths in the brick set of the attempt, made once and kept, so the colour step of a
    // hit builds no text. FlashSprite is the white silhouette of the hit flash; SplashSprite is
    // empty for a shape without a splash look.
    static const std::string& FlashSprite(BRICK_SHAPE shape);
    static const std::string& BrickSprite(BRICK_SHAPE shape, BRICK_COLOR_TYPE color);
    static const std::string& SplashSprite(BRICK_SHAPE shape);

    // Largest font size and widest number that stay inside a one-cell shape (field units).
    struct NumberFit {
        float fontSize = 0.3f;
        float maxWidth = 0.54f;
    };
    static NumberFit NumberFitFor(BRICK_SHAPE shape);

    // What the view shows now, for headless checks.
    bool isFlashing() const { return m_hitFlash >= 0.0f; }
    bool isSplashShown() const;
    bool isSquashing() const { return m_squash >= 0.0f; }
    bool isAppearing() const { return m_appear >= 0.0f; }
    // Alpha of the picture now (rest alpha times the fade-in).
    float lookAlpha() const;

protected:
    // Collider shape, part sizes and places, number fit and splash outline for the bound record.
    // Runs on every bind, before the first redraw.
    virtual void Layout() {}
    void OnRefreshLook() override;
    void OnHpChanged() override;
    void OnColliderEnabled(bool enabled) override;

    virtual const std::string& PictureSprite() const;
    virtual float RestAlpha() const { return 1.0f; }
    virtual bool HasNumber() const { return true; }
    virtual bool HasHitEffect() const { return true; }
    virtual bool HasSplashLook() const { return true; }
    virtual engine::Color NumberColor() const { return engine::Color::White(); }
    // The hit flash, stepped from Update rather than run as a routine: balls hit bricks many times
    // a frame, and a routine per hit would take the heap each time. BeginHitFlash runs at the hit
    // that starts one (none starts while one runs); StepHitFlash runs every frame after with the
    // seconds since that hit and returns false once the look is back at rest.
    virtual void BeginHitFlash();
    virtual bool StepHitFlash(float elapsed);
    // Back to rest: flash, splash look, squash and number pulse stopped, scales and places reset.
    virtual void ResetEffects();

    // Writes the alphas and tints of the look.
    void ApplyColors();
    void StartSquash();
    // The outline crackle follows `points` (around the middle of the bottom-left cell), widened for
    // a brick of several cells.
    void SetSplashOutline(const std::vector<engine::Vector2>& points, int width, int height);
    // Changes the collider's shape inside `change`. The collider is detached and attached again
    // rather than rebuilt in place: a view is bound right after it is moved, before its body has
    // followed the node, and a shape rebuilt then would be baked at the body's old place.
    void ReshapeCollider(const std::function<void()>& change);
    // Places the picture, flash and splash look (their centres and sizes, turned by `degrees`).
    void PlacePictures(engine::Vector3 centre, engine::Vector2 size, float degrees = 0.0f);

    // The catalogue's outline of a (shape, rotation) around the middle of the cell; a missing one is
    // logged once and stands in as the square, so the brick stays solid.
    static std::vector<engine::Vector2> Outline(BRICK_SHAPE shape, BRICK_ROTATION_TYPE rotation);
    // Where the number of a (shape, rotation) sits above the anchor; the cell's middle when the
    // catalogue has no entry.
    static engine::Vector3 NumberPosition(BRICK_SHAPE shape, BRICK_ROTATION_TYPE rotation);

    // --- template helpers for the kinds ---
    static engine::Node* MakeRoot(engine::SceneTree& tree, engine::Node* parent, const char* name);
    static engine::SpriteRenderer* AddSprite(engine::Node* parent, const char* name, const std::string& path,
                                             engine::Vector2 size, engine::Vector3 at);
    // Builds "Root", picture, flash, splash look, number and outline crackle and wires them in.
    // `root` already holds this view and its collider.
    void BuildCommonParts(engine::SceneTree& tree, engine::Node* root);

    // Extra sprites that fade in and take the rest alpha with the picture (event marks, shields).
    std::vector<engine::SpriteRenderer*> m_fadeSprites;
    float m_appearAlpha = 1.0f;  // 0..1 while fading in
    float m_tint = 1.0f;         // grey level of the picture (the bomb's hit flash)
    // Seconds since each look began; -1 while it does not run.
    float m_hitFlash = -1.0f;
    float m_splash = -1.0f;
    float m_squash = -1.0f;  // the delay before the squash included
    float m_appear = -1.0f;
    engine::RoutineHandle m_routineReduceHp;

private:
    void ShowSplash(bool show);
    void StepSquash();
    void StepAppear();
};
