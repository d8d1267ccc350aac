/*
 * Matches class names from a stream against record names, and reads a record's members back from
 * the parsed stream. FromValue checks the class name first, then the record's Visit calls one
 * MemberReader overload per member. The shared ok flag only goes from true to false, so after one
 * failed member the later ones are left untouched and FromValue drops the whole record.
 */
#include "save/SaveBinary.h"

namespace SaveBinary {

bool NameMatches(std::string_view className, std::string_view name) {
    if (className == name) {
        return true;
    }
    // The size test guarantees a character in front of the suffix, so the index below cannot wrap.
    // "Game.Ball" matches "Ball"; "SnowBall" does not, as 'w' is no separator.
    if (className.size() <= name.size() || !className.ends_with(name)) {
        return false;
    }
    const char before = className[className.size() - name.size() - 1];
    return before == '.' || before == '+';
}

std::optional<std::string_view> ListItemClass(std::string_view className) {
    constexpr std::string_view kPrefix = "System.Collections.Generic.List`1[[";
    if (!className.starts_with(kPrefix)) {
        return std::nullopt;
    }
    className.remove_prefix(kPrefix.size());
    // The item name ends at the comma before its assembly, or at the bracket when no assembly
    // follows.
    const std::size_t end = className.find_first_of(",]");
    if (end == std::string_view::npos || end == 0) {
        return std::nullopt;
    }
    return className.substr(0, end);
}

namespace detail {

// Int and enum members both come through here, so either may be stored plain or boxed. On failure
// out keeps its value.
bool MemberReader::ReadInt(const engine::nrbf::Value* v, std::int32_t& out) {
    if (v == nullptr) {
        return false;
    }
    if (const auto* raw = v->As<std::int32_t>()) {
        out = *raw;
        return true;
    }
    // A boxed enum: its one member holds the value.
    if (const engine::nrbf::Object* boxed = v->AsObject()) {
        const engine::nrbf::Value* inner = boxed->Find("value__");
        const auto* raw = inner ? inner->As<std::int32_t>() : nullptr;
        if (raw != nullptr) {
            out = *raw;
            return true;
        }
    }
    return false;
}

void MemberReader::operator()(const char* name, int& value) {
    std::int32_t raw = 0;
    if (ok && ReadInt(object.Find(name), raw)) {
        value = raw;
    } else {
        ok = false;
    }
}

void MemberReader::operator()(const char* name, bool& value) {
    const engine::nrbf::Value* v = ok ? object.Find(name) : nullptr;
    const bool* raw = v ? v->As<bool>() : nullptr;
    if (raw != nullptr) {
        value = *raw;
    } else {
        ok = false;
    }
}

void MemberReader::operator()(const char* name, DateTime& value) {
    const engine::nrbf::Value* v = ok ? object.Find(name) : nullptr;
    const auto* raw = v ? v->As<engine::nrbf::DateTime>() : nullptr;
    // The stream's ticks are unsigned; limiting them before the signed cast below keeps the result
    // from turning negative.
    if (raw == nullptr || raw->ticks > static_cast<std::uint64_t>(DateTime::kMaxTicks)) {
        ok = false;
        return;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    switch (raw->kind) {
        case engine::nrbf::DateTimeKind::Unspecified:
            kind = DateTimeKind::Unspecified;
            break;
        case engine::nrbf::DateTimeKind::Utc:
            kind = DateTimeKind::Utc;
            break;
        case engine::nrbf::DateTimeKind::Local:
        // Both local kinds become Local, so the ambiguous daylight-saving mark is not kept.
        case engine::nrbf::DateTimeKind::LocalAmbiguousDst:
            kind = DateTimeKind::Local;
            break;
    }
    value = DateTime{static_cast<std::int64_t>(raw->ticks), kind};
}

}  // namespace detail
}  // namespace SaveBinary
