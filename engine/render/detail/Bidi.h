#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::detail {

// Embedding levels of one paragraph by the Unicode bidirectional algorithm (FriBidi): even levels
// run left to right, odd ones right to left. The paragraph's direction comes from its first strong
// character (left to right when it has none); returns true when that is right to left.
bool ResolveBidiLevels(std::u32string_view paragraph, std::vector<std::uint8_t>& levels);

// Visual order of the runs of one line, given each run's level in logical order (rule L2: from the
// highest level down to the lowest odd one, every stretch at that level or above is reversed).
// `order` gets run indices, left to right.
void VisualOrder(std::span<const std::uint8_t> levels, std::vector<std::size_t>& order);

}  // namespace engine::detail
