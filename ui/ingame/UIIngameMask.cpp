/*
 * Measures the play field in world units for a given map size and writes that rectangle into the
 * WorldClip on the same node each time the behaviour is enabled.
 */
#include "ui/ingame/UIIngameMask.h"

#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "engine/core/Node.h"
#include "engine/render/WorldClip.h"
#include "round/SceneGame.h"

void UIIngameMask::FieldRect(int mapX, int mapY, float& left, float& bottom, float& right, float& top) {
    left = -SceneGame::kFieldWidth * 0.5f;
    right = SceneGame::kFieldWidth * 0.5f;
    bottom = SceneGame::kFloorLineY - 1.0f;
    top = SceneGame::FieldTopY(mapX, mapY);
}

void UIIngameMask::OnEnable() {
    if (!m_clip) {
        m_clip = node()->GetBehaviour<engine::WorldClip>();
        if (!m_clip) {
            m_clip = node()->AddBehaviour<engine::WorldClip>();
        }
    }
    // A size of zero or less counts as not set: mapX 0 becomes 11, and mapY 0 then becomes
    // GetMapY(11).
    const int mapX = Data::Ingame::mapX > 0 ? Data::Ingame::mapX : 11;
    const int mapY = Data::Ingame::mapY > 0 ? Data::Ingame::mapY : GetMapY(mapX);
    FieldRect(mapX, mapY, m_clip->min.x, m_clip->min.y, m_clip->max.x, m_clip->max.y);
}
