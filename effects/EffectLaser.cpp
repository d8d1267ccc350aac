#include "effects/EffectLaser.h"

#include "engine/core/Node.h"
#include "round/IngameData.h"

void EffectLaser::Awake() {
    m_beams.Bind(node());
    m_beams.SetVisible(false);
}

void EffectLaser::OnDisable() {
    // A flash cut short by the item switching off must not block the next one.
    m_showing = false;
    m_beams.SetVisible(false);
    GameEffect::OnDisable();
}

void EffectLaser::SetData(int x, int y, BUFF_TYPE type) {
    SetData(x, y, type, Data::Ingame::mapX, Data::Ingame::mapY);
}

void EffectLaser::SetData(int x, int y, BUFF_TYPE type, int mapX, int mapY) {
    m_type = type;
    m_mapX = mapX;
    m_mapY = mapY;
    ChangePosition(x, y);
}

void EffectLaser::ChangePosition(int x, int y) {
    m_beams.SetArms(EffectArms::Laser(m_type, x, y, m_mapX, m_mapY));
    m_beams.SetShape(1.0f, m_laserWidth, 1.0f);
    m_beams.SetVisible(m_showing);
}

void EffectLaser::ShowEffect() {
    if (m_showing) {
        return;
    }
    m_flash = StartRoutine(Flash());
}

void EffectLaser::ShowEffectDestroy() {
    const std::uint32_t token = BeginPlay();
    StartRoutine(FlashAndEnd(token));
}

void EffectLaser::OnStop() {
    m_showing = false;
    m_beams.SetVisible(false);
}

engine::Routine EffectLaser::Flash() {
    m_showing = true;
    m_beams.SetVisible(true);
    co_await engine::WaitForSeconds(kShowTime);
    m_showing = false;
    m_beams.SetVisible(false);
}

engine::Routine EffectLaser::FlashAndEnd(std::uint32_t token) {
    co_await Flash();
    co_await WaitForAge(kDestroyTime);
    if (IsRun(token)) {
        End();
    }
}
