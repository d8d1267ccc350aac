#include "field/GameBrickItem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Routine.h"

#include <set>
#include <string>
#include <utility>

BRICK_COLOR_TYPE* BrickColor(BaseBrickData& brick) {
    if (auto* normal = TileAs<GameNormalBrickData>(&brick)) {
        return &normal->color;
    }
    if (auto* big = TileAs<GameBigBrickData>(&brick)) {
        return &big->color;
    }
    if (auto* openClose = TileAs<GameOpenCloseBrickData>(&brick)) {
        return &openClose->color;
    }
    return nullptr;
}

void GameBrickItem::SetData(std::shared_ptr<BaseBrickData> brickData,
                            ActionCollisionBlock actionCollisionBlock) {
    m_brickData = std::move(brickData);
    m_actionCollisionBlock = std::move(actionCollisionBlock);
    m_colorIndex = -1;
    RefreshState();
    SetHp();
    OnRefreshLook();
}

void GameBrickItem::OnBallContact(int layer) {
    if (m_actionCollisionBlock && m_brickData) {
        // A copy: the callback may remove this view's brick.
        auto brick = m_brickData;
        m_actionCollisionBlock(brick, layer);
    }
}

void GameBrickItem::CollisionEffect(bool isSplash) {
    ++m_feedback.hitEffects;
    if (isSplash) {
        ++m_feedback.splashEffects;
    }
}

void GameBrickItem::SetHp() {
    if (!m_brickData) {
        return;
    }
    const auto* rates = m_brickData->HpRates();
    if (m_colorIndex == -1 || (rates && m_colorIndex < static_cast<int>(rates->size()) &&
                               m_brickData->hp < (*rates)[static_cast<std::size_t>(m_colorIndex)])) {
        StepColorByHp();
        OnRefreshLook();
    }
    OnHpChanged();
}

void GameBrickItem::SetNextRound() {
    ++m_feedback.nextRound;
    if (!m_brickData) {
        return;
    }
    StepColor();
    RefreshState();
    OnRefreshLook();
}

void GameBrickItem::AppearNewBlock() {
    ++m_feedback.appear;
}

void GameBrickItem::Unlock(const std::shared_ptr<BaseBrickData>& keyBrick) {
    auto* normal = TileAs<GameNormalBrickData>(m_brickData.get());
    if (!normal || normal->eventType != BRICK_EVENT_TYPE::locks || !normal->isLock ||
        m_keyFlight.IsRunning()) {
        return;
    }
    m_keyFlight = StartRoutine(UnlockRoutine(keyBrick));
}

engine::Routine GameBrickItem::UnlockRoutine(std::shared_ptr<BaseBrickData> keyBrick) {
    engine::Ref<GameBrickItem> self(this);
    engine::Routine flight = KeyFlight(std::move(keyBrick));
    co_await std::move(flight);
    if (!self) {
        co_return;
    }
    if (auto* normal = TileAs<GameNormalBrickData>(m_brickData.get())) {
        normal->isLock = false;
    }
    ++m_feedback.unlocked;
    OnUnlocked();
    OnRefreshLook();
}

engine::Routine GameBrickItem::KeyFlight(std::shared_ptr<BaseBrickData>) {
    co_await engine::WaitForSeconds(kKeyFlightTime);
}

void GameBrickItem::ShowLightning(const BrickList& targets) {
    m_feedback.lightningTargets = targets;
}

engine::Routine GameBrickItem::ShowFirstEffect() {
    ++m_feedback.firstEffect;
    co_await engine::WaitForSeconds(kFirstEffectTime);
}

void GameBrickItem::StepColorByHp() {
    BRICK_COLOR_TYPE* color = BrickColor(*m_brickData);
    const auto* rates = m_brickData->HpRates();
    if (!color || !rates) {
        return;
    }
    if (m_colorIndex == -1) {
        m_colorIndex = 0;
    }
    const int hp = m_brickData->hp;
    while (hp >= 0 && m_colorIndex < static_cast<int>(rates->size()) &&
           (*rates)[static_cast<std::size_t>(m_colorIndex)] > hp) {
        ++m_colorIndex;
        StepColor();
    }
}

void GameBrickItem::StepColor() {
    if (BRICK_COLOR_TYPE* color = BrickColor(*m_brickData)) {
        const int next = (static_cast<int>(*color) + 1) % static_cast<int>(BRICK_COLOR_TYPE::MAX);
        *color = static_cast<BRICK_COLOR_TYPE>(next);
    }
}

void GameBrickItem::RefreshState() {
    bool collider = true;
    if (auto* openClose = TileAs<GameOpenCloseBrickData>(m_brickData.get())) {
        m_showsOpen = openClose->isOpen;
    }
    if (auto* transparent = TileAs<GameTransparentBrickData>(m_brickData.get())) {
        m_showsTransparent = transparent->isTransparent;
        collider = !transparent->isTransparent;
    }
    if (collider != m_colliderEnabled) {
        m_colliderEnabled = collider;
        OnColliderEnabled(collider);
    }
}

const char* GameBrickItem::TemplateName(const BaseBrickData& brickData) {
    if (brickData.Kind() == TileKind::BigBrick) {
        // Only the square view draws several cells.
        return "GameBigBrick";
    }
    switch (brickData.type) {
        case BRICK_SHAPE::square:
            return "GameSquareBrick";
        case BRICK_SHAPE::triangle:
        case BRICK_SHAPE::regular_triangle:
        case BRICK_SHAPE::diamond:
            return "GamePolygonBrick";
        case BRICK_SHAPE::circle:
            return "GameCircleBrick";
        case BRICK_SHAPE::open_and_close:
            return "GameOpenCloseBrick";
        case BRICK_SHAPE::unbreakable:
            return "GameUnbreakeBrick";
        case BRICK_SHAPE::transparency:
            return "GameTransparentBrick";
        case BRICK_SHAPE::bomb:
            return "GameBombBrick";
    }
    return "GameSquareBrick";
}

namespace {

// Once per template name, so a field of missing views does not flood the log.
void LogMissingView(const char* name, const char* problem) {
    static std::set<std::string> logged;
    if (logged.insert(name).second) {
        engine::Log::Error(std::string("brick view template ") + name + problem + "; a bare view stands in");
    }
}

}  // namespace

GameBrickItem* GameBrickItem::GetGameBrick(const BaseBrickData& brickData, engine::SceneTree& tree,
                                           engine::Node* parent) {
    const char* name = TemplateName(brickData);
    engine::Node* node = engine::Registry::HasTemplate(name) ? tree.Instantiate(name, parent) : nullptr;
    if (!node) {
        LogMissingView(name, " is missing");
        node = tree.CreateNode(name, parent);
        return node->AddBehaviour<GameBrickItem>();
    }
    if (auto* view = node->GetBehaviourInChildren<GameBrickItem>(true)) {
        return view;
    }
    LogMissingView(name, " has no brick view");
    return node->AddBehaviour<GameBrickItem>();
}
