#include "engine/render/CharacterRun.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Length of the UTF-8 sequence a lead byte starts (1 for a stray continuation byte).
std::size_t RunSequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Calls `each` with every character of `text` as its own view.
template <class Fn>
void ForEachRunCharacter(std::string_view text, Fn&& each) {
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t n =
            std::min(RunSequenceLength(static_cast<unsigned char>(text[k])), text.size() - k);
        each(text.substr(k, n));
        k += n;
    }
}

// A character's advance with its fraction, in pixels: a run of it measured whole, divided. Blocks
// of single characters are whole pixels wide, so adding their widths would pull the digits of a
// long number together.
float Advance(TextCache& cache, std::string_view c, const TextStyle& style) {
    constexpr int kRun = 8;
    char run[4 * kRun];
    std::size_t n = 0;
    for (int k = 0; k < kRun; ++k) {
        c.copy(run + n, c.size());
        n += c.size();
    }
    return cache.Measure(std::string_view(run, n), style, TextCache::Keeping::Pinned).x / kRun;
}

// The first digit drawn in a style brings the rest of what counters show, so one passing through
// new digits (or its first thousands comma) later finds them ready.
void WarmDigits(TextCache& cache, const TextStyle& style) {
    static std::vector<TextStyle> warmed;
    static std::uint64_t warmedIn = 0;  // what the cache held when `warmed` was filled
    if (warmedIn != cache.emptied()) {
        warmed.clear();
        warmedIn = cache.emptied();
    }
    if (std::find(warmed.begin(), warmed.end(), style) != warmed.end()) {
        return;
    }
    warmed.push_back(style);
    constexpr std::string_view kCounterCharacters = "0123456789,.+-x";
    for (std::size_t k = 0; k < kCounterCharacters.size(); ++k) {
        const std::string_view c = kCounterCharacters.substr(k, 1);
        cache.Render(c, style, TextCache::Keeping::Pinned);
        Advance(cache, c, style);
    }
}

// One line, laid out from the start: the blocks of a run never wrap or cut.
TextStyle RunStyle(const TextStyle& style) {
    TextStyle s = style;
    s.align = TextAlign::Left;
    s.maxWidth = 0;
    s.maxLines = 0;
    s.richText = false;
    return s;
}

bool IsOneCharacter(std::string_view text) {
    return !text.empty() && RunSequenceLength(static_cast<unsigned char>(text[0])) >= text.size();
}
}  // namespace

bool CharacterRun::Update(TextCache& cache, std::string_view text, const TextStyle& style) {
    const TextStyle s = RunStyle(style);
    if (m_valid && m_cache == &cache && m_generation == cache.generation() && m_text == text &&
        m_style == s) {
        for (const TextImage* block : m_blocks) {
            cache.Keep(*block, m_generation);
        }
        return !m_blocks.empty();
    }
    m_blocks.clear();
    m_offsets.clear();
    if (m_blocks.capacity() < 8) {
        m_blocks.reserve(8);  // room for any count at the first draw, not at the first long one
        m_offsets.reserve(8);
    }
    float x = 0.0f;
    float height = 0.0f;
    if (std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        WarmDigits(cache, s);
    }
    ForEachRunCharacter(text, [&](std::string_view c) {
        const TextImage& block = cache.Render(c, s, TextCache::Keeping::Pinned);
        m_blocks.push_back(&block);
        // Whole pixels, so each block's texels sit where the whole line's would.
        m_offsets.push_back(std::round(x));
        x += Advance(cache, c, s);
        height = std::max(height, block.size.y);
    });
    // One character is the whole text: its own block gives the width a laid-out line has.
    m_size = {m_blocks.size() == 1 ? m_blocks.front()->size.x : std::round(x), height};
    m_cache = &cache;
    m_generation = cache.generation();
    m_text.assign(text);
    m_style = s;
    m_valid = true;
    return !m_blocks.empty();
}

Vector2 CharacterRun::Measure(TextCache& cache, std::string_view text, const TextStyle& style) {
    const TextStyle s = RunStyle(style);
    if (IsOneCharacter(text)) {
        return cache.Measure(text, s, TextCache::Keeping::Pinned);
    }
    float x = 0.0f;
    float height = 0.0f;
    ForEachRunCharacter(text, [&](std::string_view c) {
        x += Advance(cache, c, s);
        height = std::max(height, cache.Measure(c, s, TextCache::Keeping::Pinned).y);
    });
    return {std::round(x), height};
}

}  // namespace engine
