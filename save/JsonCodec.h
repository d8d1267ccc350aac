#pragma once

#include "engine/io/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Records held by shared pointer (the save lists share their records with the runtime data) read
// and write as the record itself; a JSON value that is not an object leaves the pointer null.
namespace engine::json {
template <class T>
requires requires(T& t, detail::FieldReader& r) {
    t.Visit(r);
}
struct Codec<std::shared_ptr<T>> {
    static bool Read(const Value& v, std::shared_ptr<T>& out) {
        if (!v.is_object()) {
            return false;
        }
        auto record = std::make_shared<T>();
        json::Read(v, *record);
        out = std::move(record);
        return true;
    }
    static void Write(Value& v, const std::shared_ptr<T>& in) {
        if (in) {
            json::Write(v, *in);
        } else {
            v = nullptr;
        }
    }
};
}  // namespace engine::json

namespace Util {

// JSON text of records and lists, fields by name (engine/io/Json.h rules: a missing or mistyped
// key keeps the field's default, unknown keys are ignored).
struct JsonCodec {
    template <class T>
    static std::string SerializeObject(const T& value) {
        return engine::json::ToText(value);
    }
    // Nothing when the text is not JSON or not of the type's shape (an object for a record, an
    // array for a list).
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view text) {
        return engine::json::FromText<T>(text);
    }
};

}  // namespace Util
