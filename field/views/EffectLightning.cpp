#include "field/views/EffectLightning.h"

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"
#include "field/EffectHooks.h"

#include <algorithm>

void EffectLightning::Awake() {
    m_lines.clear();
    for (int i = 0; i < node()->childCount(); ++i) {
        engine::Node* child = node()->GetChild(i);
        if (auto* line = child->GetBehaviour<engine::LineRenderer>()) {
            line->useWorldSpace = false;
            line->SetPositionCount(kPoints);
            m_lines.push_back(Line{child, line, {}});
        }
    }
    Hide();
}

void EffectLightning::ShowEffect(int x, int y, const std::vector<std::shared_ptr<BaseBrickData>>& targets) {
    const int shown = std::min(static_cast<int>(targets.size()), static_cast<int>(m_lines.size()));
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        Line& line = m_lines[static_cast<std::size_t>(i)];
        const BaseBrickData* target = i < shown ? targets[static_cast<std::size_t>(i)].get() : nullptr;
        line.node->SetActive(target != nullptr);
        if (target) {
            line.end = {static_cast<float>(target->posiX - x) * 0.65f,
                        static_cast<float>(target->posiY - y) * 0.65f, 0.0f};
            Shape(line);
        }
    }
    m_hideAt = engine::Time::time() + kShowTime;
    if (!m_wait.waiting()) {
        m_wait.NextFrame(tree());
    }
}

void EffectLightning::OnDisable() {
    m_wait.Clear();
}

void EffectLightning::Update() {
    if (!m_wait.Due(tree())) {
        return;
    }
    if (engine::Time::time() >= m_hideAt) {
        m_wait.Clear();
        for (Line& line : m_lines) {
            line.node->SetActive(false);
        }
        return;
    }
    for (Line& line : m_lines) {
        if (line.node->activeSelf()) {
            Shape(line);
        }
    }
    m_wait.NextFrame(tree());
}

void EffectLightning::Hide() {
    m_wait.Clear();
    for (Line& line : m_lines) {
        line.node->SetActive(false);
    }
}

int EffectLightning::shownCount() const {
    int count = 0;
    for (const Line& line : m_lines) {
        count += line.node->activeSelf() ? 1 : 0;
    }
    return count;
}

engine::Vector3 EffectLightning::LineEnd(int index) const {
    if (index < 0 || index >= static_cast<int>(m_lines.size())) {
        return {};
    }
    return m_lines[static_cast<std::size_t>(index)].end;
}

void EffectLightning::Shape(Line& line) {
    engine::Rng& rng = EffectHooks::Random();
    const engine::Vector2 d = line.end.xy();
    const engine::Vector2 side = engine::Vector2{-d.y, d.x}.Normalized();
    line.renderer->SetPosition(0, {});
    for (int i = 1; i < kPoints - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kPoints - 1);
        const engine::Vector2 p = d * t + side * rng.Range(-kCrackle, kCrackle);
        line.renderer->SetPosition(i, {p.x, p.y, 0.0f});
    }
    line.renderer->SetPosition(kPoints - 1, line.end);
}
