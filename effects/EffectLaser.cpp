#include "effects/EffectLaser.h"

#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"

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
    Flash();
}

void EffectLaser::ShowEffectDestroy() {
    BeginPlay();
    Flash();
}

void EffectLaser::OnStop() {
    m_showing = false;
    m_beams.SetVisible(false);
}

void EffectLaser::Flash() {
    m_showing = true;
    m_hideAt = engine::Time::time() + kShowTime;
    m_beams.SetVisible(true);
}

void EffectLaser::Update() {
    if (m_showing && engine::Time::time() >= m_hideAt) {
        m_showing = false;
        m_beams.SetVisible(false);
    }
    if (isPlaying() && Age() >= kDestroyTime) {
        End();
    }
}
