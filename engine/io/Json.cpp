/*
 * Turns text into nlohmann values and back: with exceptions off, a failed parse yields a discarded
 * value, which becomes nullopt.
 */
#include "engine/io/Json.h"

namespace engine::json {

std::optional<Value> Parse(std::string_view text) {
    Value doc = Value::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        return std::nullopt;
    }
    return doc;
}

std::string Dump(const Value& v, int indent) {
    return v.dump(indent, ' ', false, Value::error_handler_t::replace);
}

}  // namespace engine::json
