#pragma once

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "save/DateTime.h"
#include "save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// What a stored number may be. A save is outside input (a file anyone can edit, a cloud payload):
// a value out of its range is replaced on load, with one log line each, so no later sum overflows.
namespace Save {

// The most gems or items of one kind a player can hold; sums stop there.
inline constexpr int kMaxAmount = 999'999'999;

// `value + delta` kept within [0, kMaxAmount]; one log line when it had to stop.
inline int AddAmount(int value, std::int64_t delta, std::string_view what) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    const std::int64_t kept = std::clamp<std::int64_t>(sum, 0, kMaxAmount);
    if (kept != sum) {
        engine::Log::Warning(engine::Format("{0}: {1} {2} {3} leaves the range 0..{4}; kept {5}", what, value,
                                            delta < 0 ? "-" : "+", delta < 0 ? -delta : delta, kMaxAmount,
                                            kept));
    }
    return static_cast<int>(kept);
}

namespace detail {

inline bool IsAmount(std::string_view name) {
    return name == "gem" || name == "prevGem" || name == "count" || name == "prevAddCount";
}

template <class E>
constexpr int EnumCount() {
    if constexpr (std::is_same_v<E, LANGUAGE_TYPE>) {
        return static_cast<int>(LANGUAGE_TYPE::MAX);
    } else {
        return 3;  // LOCK_STATE, BALL_STATE, REWARD_STATE
    }
}

// Visits a loaded record and puts every value back into its range.
struct RangeChecker {
    std::string_view key;
    void Reject(const char* name, long long value, long long kept) const {
        engine::Log::Warning(
            engine::Format("save \"{0}\": {1} = {2} is out of range; {3} used", key, name, value, kept));
    }
    void operator()(const char* name, int& value) {
        const std::string_view n = name;
        int lo = std::numeric_limits<int>::min();
        int hi = std::numeric_limits<int>::max();
        if (IsAmount(n)) {
            lo = 0;
            hi = kMaxAmount;
        } else if (n == "star") {
            lo = 0;
            hi = 3;
        }
        if (value < lo || value > hi) {
            const int kept = std::clamp(value, lo, hi);
            Reject(name, value, kept);
            value = kept;
        }
    }
    void operator()(const char*, bool&) {}
    void operator()(const char* name, DateTime& value) {
        if (value.ticks < 0 || value.ticks > DateTime::kMaxTicks) {
            Reject(name, value.ticks, 0);
            value = DateTime::MinValue();
        }
    }
    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& value) {
        const auto raw = static_cast<int>(value);
        if (raw < 0 || raw >= EnumCount<E>()) {
            Reject(name, raw, 0);
            value = static_cast<E>(0);
        }
    }
};

// Reads the settings copy of a record field by field; a value of the wrong kind ("abc" or 12.5
// for a count) keeps the field's new value, with one log line.
struct CheckedJsonReader {
    const engine::json::Value& object;
    std::string_view key;
    template <class F>
    void operator()(const char* name, F& field) {
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) {
            return;
        }
        if (!engine::json::Read(*it, field)) {
            std::string shown = engine::json::Dump(*it);
            if (shown.size() > 40) {
                shown = shown.substr(0, 40) + "...";
            }
            engine::Log::Warning(engine::Format(
                "save entry \"{0}\": {1} holds {2}, not a value of its kind; ignored", key, name, shown));
        }
    }
};

}  // namespace detail

template <class T>
void CheckRanges(std::string_view key, T& record) {
    detail::RangeChecker checker{key};
    record.Visit(checker);
}
template <class T>
void CheckRanges(std::string_view key, std::shared_ptr<T>& record) {
    if (record) {
        CheckRanges(key, *record);
    }
}
template <class T>
void CheckRanges(std::string_view key, std::vector<std::shared_ptr<T>>& list) {
    for (auto& record : list) {
        CheckRanges(key, record);
    }
}

// A record from its settings-copy object (null when `v` is no object).
template <class T>
std::shared_ptr<T> RecordFromJson(std::string_view key, const engine::json::Value& v) {
    if (!v.is_object()) {
        return nullptr;
    }
    auto record = std::make_shared<T>();
    detail::CheckedJsonReader reader{v, key};
    record->Visit(reader);
    return record;
}

}  // namespace Save
