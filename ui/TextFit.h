#pragma once

namespace engine::ui {
class Text;
}

// Long translations (German, Russian) must not spill out of their box: the label's font shrinks
// step by step from `maxSize` until the text fits its rect, wrapped when the label wraps, and
// no single word (or a whole line of a script without spaces) is wider than the rect. Stops at
// `minSize` whatever happens, so a label never becomes unreadable.
namespace TextFit {

void Fit(engine::ui::Text& label, float maxSize, float minSize);
// Whether the label's text fits its rect at its current size.
bool Fits(const engine::ui::Text& label);

}  // namespace TextFit
