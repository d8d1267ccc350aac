#pragma once

#include "ingame/FieldRecords.h"

#include "effects/EffectBeamView.h"
#include "effects/GameEffect.h"

// The beam of a laser across the field from one cell: two arms for LASER_UPDOWN and
// LASER_LEFTRIGHT, four for LASER_CROSS and LASER_X. A laser item keeps one under its view and
// flashes it on every touch (ShowEffect) and moves it with the item (ChangePosition); the effect
// manager shows one-shot flashes (ShowEffectDestroy). Stepped from Update: every ball through a laser
// item flashes it, and a routine per flash would take the heap.
class EffectLaser : public GameEffect {
public:
    static constexpr float m_laserWidth = 0.26f;  // field units
    static constexpr float kShowTime = 0.1f;      // seconds a flash stays
    static constexpr float kDestroyTime = 0.2f;   // seconds until a one-shot flash ends

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    // Field size from the in-game record.
    void SetData(int x, int y, BUFF_TYPE type);
    void SetData(int x, int y, BUFF_TYPE type, int mapX, int mapY);
    // New cell (the item moved down); keeps type and field size.
    void ChangePosition(int x, int y);
    // Shows the beam for a moment; ignored while it shows.
    void ShowEffect();
    // One flash, then the effect ends.
    void ShowEffectDestroy();

    bool isShowing() const { return m_showing; }
    BUFF_TYPE type() const { return m_type; }
    const EffectBeamView& beams() const { return m_beams; }

protected:
    void OnStop() override;

private:
    void Flash();

    EffectBeamView m_beams;
    BUFF_TYPE m_type = BUFF_TYPE::NONE;
    int m_mapX = 11;
    int m_mapY = 13;
    bool m_showing = false;
    double m_hideAt = 0.0;  // game time at which a flash ends
};
