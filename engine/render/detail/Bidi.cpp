/*
 * Wraps FriBidi to give each character of a paragraph its embedding level, then orders the runs of
 * a line for drawing. The caller groups characters into runs between the two steps, since
 * VisualOrder takes one level per run. Both functions overwrite their output vector.
 */
#include "engine/render/detail/Bidi.h"

#include <algorithm>
#include <fribidi.h>

namespace engine::detail {

bool ResolveBidiLevels(std::u32string_view paragraph, std::vector<std::uint8_t>& levels) {
    const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
    // Set before any early return, so each of those leaves a valid all-zero result.
    levels.assign(paragraph.size(), 0);
    if (n == 0) {
        return false;
    }
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
    std::vector<FriBidiCharType> types(paragraph.size());
    fribidi_get_bidi_types(chars, n, types.data());
    // Text with no right-to-left character and no embedding control is all level 0.
    const bool anyRtl = std::any_of(types.begin(), types.end(), [](FriBidiCharType t) {
        return FRIBIDI_IS_RTL(t) || FRIBIDI_IS_ARABIC(t) || FRIBIDI_IS_EXPLICIT_OR_BN(t) ||
               FRIBIDI_IS_ISOLATE(t);
    });
    if (!anyRtl) {
        return false;
    }
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    std::vector<FriBidiLevel> resolved(paragraph.size());
    // Neutral on input, which makes FriBidi take the direction from the text and write it back
    // here.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, resolved.data()) ==
        0) {
        return false;  // out of memory: left to right rather than nothing
    }
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        levels[i] = static_cast<std::uint8_t>(std::max<FriBidiLevel>(0, resolved[i]));
    }
    return FRIBIDI_IS_RTL(direction);
}

void VisualOrder(std::span<const std::uint8_t> levels, std::vector<std::size_t>& order) {
    order.resize(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (levels.empty()) {
        return;
    }
    const std::uint8_t highest = *std::max_element(levels.begin(), levels.end());
    // With no odd level this stays 255, the loop below never runs and the order stays logical.
    std::uint8_t lowestOdd = 255;
    for (std::uint8_t l : levels) {
        if (l % 2 == 1) {
            lowestOdd = std::min(lowestOdd, l);
        }
    }
    // Levels {1, 2, 2} start as 0 1 2. Level 2 reverses the last two, giving 0 2 1; level 1
    // reverses everything, giving 1 2 0. The level 2 runs are turned twice and so read left to
    // right again.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && levels[order[end]] >= level) {
                ++end;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
}

}  // namespace engine::detail
