#include "engine/render/detail/SvgSize.h"

#include <charconv>
#include <cmath>

namespace engine::detail {
namespace {

// A plain length ("150", "150px", "12.5").
std::optional<float> PlainLength(std::string_view value) {
    float number = 0.0f;
    const char* last = value.data() + value.size();
    const auto [end, ec] = std::from_chars(value.data(), last, number);
    if (ec != std::errc() || !(number > 0.0f) || !std::isfinite(number)) {
        return std::nullopt;
    }
    const std::string_view unit(end, static_cast<std::size_t>(last - end));
    return unit.empty() || unit == "px" ? std::optional<float>(number) : std::nullopt;
}

// The quoted value of attribute `name` in a start tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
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
    return Vector2{std::ceil(*w), std::ceil(*h)};
}

}  // namespace engine::detail
