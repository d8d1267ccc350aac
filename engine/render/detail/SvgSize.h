#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine::detail {

// The size an SVG document gives itself in its root's width and height, as the SVG reader sizes
// its surface (whole pixels, rounded up). Nothing for sizes it would have to work out (units other
// than px, percentages, a viewBox alone): those are left to the reader.
std::optional<Vector2> SvgNaturalSize(std::string_view text);

}  // namespace engine::detail
