#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

using Value = nlohmann::json;

// Records map to JSON objects by field name. A record lists its fields once, in order:
//
//   struct TableBall {
//       int index = 0; int size = 0;
//       template <class V> void Visit(V& v) { v("index", index); v("size", size); }
//   };
//
// Reading follows the table rules: a key that is missing, null or of the wrong kind keeps the
// field's zero value; keys that are not fields are ignored. A type with its own text form
// (dates, say) specialises Codec<T>.
template <class T>
struct Codec;

template <class T>
concept HasCodec = requires(const Value& v, T& t) {
    Codec<T>::Read(v, t);
};

template <class T>
bool Read(const Value& v, T& out);
template <class T>
void Write(Value& v, const T& in);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

struct FieldReader {
    const Value& object;
    template <class T>
    void operator()(const char* key, T& field) {
        auto it = object.find(key);
        if (it != object.end()) {
            json::Read(*it, field);
        }
    }
};
struct FieldWriter {
    Value& object;
    template <class T>
    void operator()(const char* key, const T& field) {
        json::Write(object[key], field);
    }
};
}  // namespace detail

// True when `out` was set from `v`; false leaves `out` as it was.
template <class T>
bool Read(const Value& v, T& out) {
    if constexpr (HasCodec<T>) {
        return Codec<T>::Read(v, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) {
            return false;
        }
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Read(v, raw)) {
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    return false;
                }
                out = static_cast<T>(u);
                return true;
            }
            auto i = v.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
                    return false;
                }
            } else {
                if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) {
                    return false;
                }
            }
            out = static_cast<T>(i);
            return true;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            // 3.0 reads as 3; 3.5 is not an integer and keeps the zero value. The range comes
            // first: casting a double the type cannot hold is undefined.
            const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lo = std::is_signed_v<T> ? -hi : 0.0;
            if (!(d >= lo && d < hi) || std::trunc(d) != d) {
                return false;
            }
            out = static_cast<T>(d);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) {
            return false;
        }
        out = static_cast<T>(v.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) {
            return false;
        }
        out = v.get<std::string>();
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!v.is_array()) {
            return false;
        }
        T result;
        result.reserve(v.size());
        for (const auto& element : v) {
            typename T::value_type item{};
            Read(element, item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!v.is_object()) {
            return false;
        }
        T result;
        for (auto it = v.begin(); it != v.end(); ++it) {
            typename T::mapped_type item{};
            Read(*it, item);
            result.emplace(it.key(), std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (std::is_same_v<T, Value>) {
        out = v;
        return true;
    } else {
        if (!v.is_object()) {
            return false;
        }
        detail::FieldReader reader{v};
        out.Visit(reader);
        return true;
    }
}

template <class T>
void Write(Value& v, const T& in) {
    if constexpr (HasCodec<T>) {
        Codec<T>::Write(v, in);
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<std::underlying_type_t<T>>(in);
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                         std::is_same_v<T, std::string>) {
        v = in;
    } else if constexpr (detail::IsVector<T>::value) {
        v = Value::array();
        for (const auto& element : in) {
            Value item;
            Write(item, element);
            v.push_back(std::move(item));
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        v = Value::object();
        for (const auto& [key, element] : in) {
            Write(v[key], element);
        }
    } else if constexpr (std::is_same_v<T, Value>) {
        v = in;
    } else {
        v = Value::object();
        detail::FieldWriter writer{v};
        const_cast<T&>(in).Visit(writer);
    }
}

// Parses without throwing; nothing when the text is not JSON.
std::optional<Value> Parse(std::string_view text);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string Dump(const Value& v, int indent = -1);

template <class T>
std::optional<T> FromText(std::string_view text) {
    auto doc = Parse(text);
    if (!doc) {
        return std::nullopt;
    }
    T out{};
    if (!Read(*doc, out)) {
        return std::nullopt;
    }
    return out;
}

template <class T>
std::string ToText(const T& value, int indent = -1) {
    Value v;
    Write(v, value);
    return Dump(v, indent);
}

}  // namespace engine::json
