#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextCache.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of text drawn as one cached block per character, side by side at the characters'
// fractional advances: for counters whose value changes often (hit points, scores, ball counts),
// so a new value is never laid out or rasterised, only each character once per size. Left-to-right
// text without kerning pairs (digits, signs, Latin letters of a counter); no wrapping, no tags.
// The blocks are pinned in the cache (never swept), and the first digit in a style brings all ten
// (and the signs and separators counters use).
class CharacterRun {
public:
    // Brings the blocks up to date with `text` and `style` (looked up again only when either or
    // the cache changed, else only kept alive). False when there is nothing to draw.
    bool Update(TextCache& cache, std::string_view text, const TextStyle& style);

    // Pixels; the width is whole, like a laid-out line's. One character is exactly its block.
    Vector2 size() const { return m_size; }
    std::size_t count() const { return m_blocks.size(); }
    const TextImage& block(std::size_t k) const { return *m_blocks[k]; }
    // Where block k starts, whole pixels from the run's left edge.
    float offset(std::size_t k) const { return m_offsets[k]; }

    // The size Update would give, without keeping anything.
    static Vector2 Measure(TextCache& cache, std::string_view text, const TextStyle& style);

private:
    std::vector<const TextImage*> m_blocks;
    std::vector<float> m_offsets;
    Vector2 m_size;
    const TextCache* m_cache = nullptr;
    std::uint64_t m_generation = 0;
    std::string m_text;
    TextStyle m_style;
    bool m_valid = false;
};

}  // namespace engine
