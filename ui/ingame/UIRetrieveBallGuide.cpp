/*
 * Bobs its node between the height it had when enabled and 10 units above, one hop per pi/4 (about
 * 0.79) seconds.
 */
#include "ui/ingame/UIRetrieveBallGuide.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"

#include <cmath>

void UIRetrieveBallGuide::OnEnable() {
    m_elapsed = 0.0f;
    m_baseY = node()->localPosition().y;
}

void UIRetrieveBallGuide::Update() {
    m_elapsed += engine::Time::deltaTime();
    engine::Vector3 p = node()->localPosition();
    p.y = m_baseY + 10.0f * std::fabs(std::sin(m_elapsed * 4.0f));
    node()->SetLocalPosition(p);
}
