#include "effects/EndAlertEffect.h"

#include "ingame/IngameData.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "field/EffectArt.h"
#include "util/EasingCurve.h"
#include "util/Tween.h"

#include <string>

void EndAlertEffect::Awake() {
    m_root = node()->Find("Root");
    if (!m_root) {
        m_root = node()->CreateChild("Root");
    }
    engine::Node* area = m_root->Find("Area");
    m_area = area ? area->GetBehaviour<engine::SpriteRenderer>() : nullptr;
    m_alerts.clear();
    for (int i = 0;; ++i) {
        engine::Node* alert = m_root->Find("Alert" + std::to_string(i));
        auto* sprite = alert ? alert->GetBehaviour<engine::SpriteRenderer>() : nullptr;
        if (!sprite) {
            break;
        }
        m_alerts.push_back(sprite);
    }
}

bool EndAlertEffect::isOn() const {
    return node()->activeInHierarchy();
}

void EndAlertEffect::SetAlert(bool isOn) {
    node()->SetActive(isOn);
}

int EndAlertEffect::shownAlerts() const {
    int shown = 0;
    for (const engine::SpriteRenderer* alert : m_alerts) {
        shown += alert->node()->activeInHierarchy() ? 1 : 0;
    }
    return shown;
}

void EndAlertEffect::OnEnable() {
    Layout();
    ApplyColor(engine::Color::White());
    StartRoutine(Warn());
    StartRoutine(Util::Tween::TweenColorPingPong(
        engine::Color::White(), engine::Color(1.0f, 1.0f, 1.0f, 0.0f), kPulseTime, true,
        Util::EASING_TYPE::linear, nullptr, [this](engine::Color c) { ApplyColor(c); }));
}

void EndAlertEffect::OnDisable() {
    ApplyColor(engine::Color::White());
}

void EndAlertEffect::Layout() {
    int mapX = Data::Ingame::mapX;
    if (mapX <= 0) {
        engine::Log::Warning("end-line alert: field width " + std::to_string(mapX) +
                             "; laid out for 11 columns");
        mapX = 11;
    }
    const float scale = 11.0f / static_cast<float>(mapX);
    m_root->SetLocalScale({scale, scale, 1.0f});
    while (static_cast<int>(m_alerts.size()) < mapX) {
        engine::Node* alert = m_root->CreateChild("Alert" + std::to_string(m_alerts.size()));
        auto* sprite = alert->AddBehaviour<engine::SpriteRenderer>();
        sprite->sprite = EffectArt::Field::kEndAlert;
        sprite->size = {0.64f, 0.64f};
        sprite->sortingOrder = EffectArt::kOrderAlert;
        m_alerts.push_back(sprite);
    }
    for (int i = 0; i < static_cast<int>(m_alerts.size()); ++i) {
        engine::Node* alert = m_alerts[static_cast<std::size_t>(i)]->node();
        alert->SetActive(i < mapX);
        alert->SetLocalPosition({(static_cast<float>(i) + 0.5f) * 0.65f, 0.32f, 0.0f});
    }
    if (m_area) {
        m_area->node()->SetLocalPosition({static_cast<float>(mapX) * 0.65f * 0.5f, 0.32f, 0.0f});
        m_area->size = {static_cast<float>(mapX) * 0.65f, 0.65f};
    }
}

void EndAlertEffect::ApplyColor(engine::Color color) {
    m_color = color;
    for (engine::SpriteRenderer* alert : m_alerts) {
        alert->color = color;
    }
    if (m_area) {
        m_area->color = color;
    }
}

engine::Routine EndAlertEffect::Warn() {
    if (m_sound) {
        m_sound->Play("warning");
    }
    co_await engine::WaitForSeconds(kWarningGap);
    if (m_sound) {
        m_sound->Play("warning");
    }
}
