#pragma once

#include "field/GameBrickManager.h"

// The field steps that tests and the brick sandbox drive directly, because no action of the
// player's reaches them alone: the blast of an effect at a cell, a brick or a guard brick placed
// by hand, a line removal without the item's checks, a laser item made at a given cell.
// Game code goes through GameBrickManager's public operations instead.
class GameBrickManager::Seam {
public:
    explicit Seam(GameBrickManager& manager) : m_manager(manager) {}

    void ExplosionBrick(const std::shared_ptr<BaseBrickData>& brick, bool isEnableSFX) {
        m_manager.ExplosionBrick(brick, isEnableSFX);
    }
    void ExplosionForceBrick(const std::shared_ptr<BaseBrickData>& brick, bool isEnableSFX) {
        m_manager.ExplosionForceBrick(brick, isEnableSFX);
    }
    void BombBrick(int x, int y, bool isEnableSFX) { m_manager.BombBrick(x, y, isEnableSFX); }
    bool RemoveLastLine(bool isEnableSFX) { return m_manager.RemoveLastLine(isEnableSFX); }
    bool CheckAndCreateLaserBuff(BUFF_TYPE type, int startX, int startY) {
        return m_manager.CheckAndCreateLaserBuff(type, startX, startY);
    }
    void SetGuardBrick(bool isRight, bool isActive, bool isAnimate) {
        m_manager.SetGuardBrick(isRight, isActive, isAnimate);
    }
    void SetBrick(const std::shared_ptr<BaseBrickData>& brick, int posiX, int posiY, bool isAppearEffect) {
        m_manager.SetBrick(brick, posiX, posiY, isAppearEffect);
    }

private:
    GameBrickManager& m_manager;
};
