#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "util/EffectSteps.h"

#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
}  // namespace engine

// The strikes of a lightning brick: one crackling line from the brick to each target, all hidden
// 0.4 s after the last strike. One lives under each lightning brick's view. Parts: the line
// children (LineRenderer in local space), one per target it can draw. The crackle is stepped from
// Update: strikes come many times a turn.
class EffectLightning : public engine::Behaviour {
public:
    static constexpr float kShowTime = 0.4f;  // seconds
    static constexpr float kCrackle = 0.08f;  // field units sideways at most
    static constexpr int kPoints = 9;         // per line, ends included

    void Awake() override;
    void Update() override;
    // Switched off in mid-crackle: the lines stay as they are until the next strike.
    void OnDisable() override;
    // Line i runs to target i, relative to the lightning brick at cell (x, y); extra lines hide.
    // A new strike restarts the 0.4 s.
    void ShowEffect(int x, int y, const std::vector<std::shared_ptr<BaseBrickData>>& targets);
    void Hide();

    int shownCount() const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // End point of line i in the brick's space.
    engine::Vector3 LineEnd(int index) const;

private:
    struct Line {
        engine::Node* node = nullptr;
        engine::LineRenderer* renderer = nullptr;
        engine::Vector3 end;
    };
    void Shape(Line& line);

    std::vector<Line> m_lines;
    double m_hideAt = 0.0;
    EffectSteps::Wait m_wait;  // the next crackle; none while the lines are hidden
};
