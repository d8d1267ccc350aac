#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
class SceneTree;
class SoundCues;
}  // namespace engine

// Base of every brick view. It holds what all kinds share and draws nothing, so the field runs
// headless; the drawn kinds derive from it and draw in the protected hooks.
//
// The field manager calls, over a brick's life in the field:
//   SetData          when the brick enters the field, and again to redraw it (undo, start item);
//   AppearNewBlock   when it enters from the top or comes back with an undo;
//   CollisionEffect  then SetHp, after each hit it survives;
//   SetNextRound     at every turn change, as the field starts to move down;
//   Unlock           on every normal brick when a key brick is destroyed;
//   ShowLightning    after a lightning brick has struck;
//   ShowFirstEffect  (a routine) for bomb bricks, in the level's opening show.
// A removed brick's view is switched off at once and destroyed at the next turn change; views are
// never reused for another brick.
class GameBrickItem : public engine::Behaviour {
public:
    using ActionCollisionBlock = std::function<void(const std::shared_ptr<BaseBrickData>& brick, int layer)>;
    using BrickList = std::vector<std::shared_ptr<BaseBrickData>>;

    // Binds the record and the hit callback and redraws everything from the record.
    virtual void SetData(std::shared_ptr<BaseBrickData> brickData, ActionCollisionBlock actionCollisionBlock);
    // A ball touched the collider. The drawn kinds call this from their physics contact callback,
    // after the impact sound, with the ball's physics layer.
    void OnBallContact(int layer);
    virtual void CollisionEffect(bool isSplash);
    // Number, and the colour step of each hit-point threshold crossed.
    virtual void SetHp();
    // Colour step (coloured kinds), open/closed and transparent looks, squash.
    virtual void SetNextRound();
    // Never called by the game.
    virtual void EffectReduceHpItem() {}
    virtual void AppearNewBlock();
    // A key brick was destroyed: a locked brick flies the key in and is unlocked on arrival.
    virtual void Unlock(const std::shared_ptr<BaseBrickData>& keyBrick);
    // Never called by the game.
    virtual void ShowStartItemEffect() {}
    virtual void ShowLightning(const BrickList& targets);
    // Bomb fly-in at the level start; the routine ends when the brick has landed.
    virtual engine::Routine ShowFirstEffect();

    // A new view for the record's kind, from its template under `parent`. A missing template (or
    // one without a brick view) is logged and replaced by a bare view, so the brick still counts.
    static GameBrickItem* GetGameBrick(const BaseBrickData& brickData, engine::SceneTree& tree,
                                       engine::Node* parent);
    static const char* TemplateName(const BaseBrickData& brickData);

    // Seconds the key takes from the key brick to a locked brick.
    static constexpr float kKeyFlightTime = 0.5f;
    // Seconds of the bomb fly-in.
    static constexpr float kFirstEffectTime = 0.8f;

    // Where the drawn kinds' impact sounds go; the field manager hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    const std::shared_ptr<BaseBrickData>& brickData() const { return m_brickData; }
    // How many hit-point thresholds the colour has followed; -1 before the first redraw.
    int colorIndex() const { return m_colorIndex; }
    // What the look shows now; the drawn kinds and headless checks read these.
    bool colliderEnabled() const { return m_colliderEnabled; }
    bool showsOpen() const { return m_showsOpen; }
    bool showsTransparent() const { return m_showsTransparent; }
    bool isKeyFlying() const { return m_keyFlight.IsRunning(); }

    // Feedback played since the view was made.
    struct Feedback {
        int hitEffects = 0;
        int splashEffects = 0;
        int appear = 0;
        int nextRound = 0;
        int firstEffect = 0;
        int unlocked = 0;
        BrickList lightningTargets;  // the last strike's targets
    };
    const Feedback& feedback() const { return m_feedback; }

protected:
    // Drawing hooks of the drawn kinds; the base draws nothing.
    virtual void OnRefreshLook() {}          // picture, colour, marks, open/closed, transparency
    virtual void OnHpChanged() {}            // the number
    virtual void OnColliderEnabled(bool) {}  // transparent bricks let balls through
    virtual void OnUnlocked() {}             // lock mark gone, unlock effect shown
    // The key's flight; the base only waits. Overrides must not touch the view after it is gone:
    // check a Ref to it after every wait.
    virtual engine::Routine KeyFlight(std::shared_ptr<BaseBrickData> keyBrick);

    // Colour steps for the hit-point thresholds crossed since the last redraw (coloured kinds).
    void StepColorByHp();
    // One colour step, 8 wrapping to 0 (coloured kinds).
    void StepColor();
    // Open/closed, transparency and collider from the record.
    void RefreshState();

    std::shared_ptr<BaseBrickData> m_brickData;
    ActionCollisionBlock m_actionCollisionBlock;
    int m_colorIndex = -1;
    bool m_colliderEnabled = true;
    bool m_showsOpen = true;
    bool m_showsTransparent = false;
    engine::RoutineHandle m_keyFlight;
    Feedback m_feedback;

private:
    engine::Routine UnlockRoutine(std::shared_ptr<BaseBrickData> keyBrick);
};

// The current colour of a record kind that has one (normal, large, open/close), else null.
BRICK_COLOR_TYPE* BrickColor(BaseBrickData& brick);
