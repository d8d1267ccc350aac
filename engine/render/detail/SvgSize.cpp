/*
 * Finds the first "<svg" tag in the text and reads its width and height without parsing the XML.
 * The start tag is cut out, each attribute's quoted value is looked up in it, and that value is
 * read as a plain length. If either one is missing or unreadable, there is no size at all.
 */
#include "engine/render/detail/SvgSize.h"

#include <cmath>

namespace engine::detail {
namespace {

// A plain length ("150", "150px", "12.5"). Read by hand: the browser build's standard library has
// no floating-point from_chars, and strtof would follow the locale.
std::optional<float> PlainLength(std::string_view value) {
    double number = 0.0;
    std::size_t i = 0;
    bool digits = false;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10.0 + (value[i] - '0');
        digits = true;
    }
    if (i < value.size() && value[i] == '.') {
        double scale = 0.1;
        for (++i; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, scale *= 0.1) {
            number += (value[i] - '0') * scale;
            digits = true;
        }
    }
    const float length = static_cast<float>(number);
    // Zero fails here, as does text without a digit such as "." or "px", and a digit run so long
    // that the result is infinite.
    if (!digits || !(length > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    // Whatever follows the number must be nothing or exactly "px", so "10em", "50%" and "1e3" give
    // no length.
    const std::string_view unit = value.substr(i);
    return unit.empty() || unit == "px" ? std::optional<float>(length) : std::nullopt;
}

// The quoted value of attribute `name` in a start tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        // Requiring whitespace in front keeps "stroke-width" from matching "width"; the search
        // then goes on one character further.
        const bool whole = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                                      tag[at - 1] == '\r');
        if (!whole || eq + 1 >= tag.size() || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) {
            continue;
        }
        const std::size_t close = tag.find(tag[eq + 1], eq + 2);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        return tag.substr(eq + 2, close - eq - 2);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vector2> SvgNaturalSize(std::string_view text) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = text.substr(open, close - open);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    const auto w = width ? PlainLength(*width) : std::nullopt;
    const auto h = height ? PlainLength(*height) : std::nullopt;
    if (!w || !h) {
        return std::nullopt;
    }
    // Each side is rounded up by itself: "12.5" by "20px" gives 13 by 20.
    return Vector2{std::ceil(*w), std::ceil(*h)};
}

}  // namespace engine::detail
