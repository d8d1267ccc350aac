/*
 * Turns a path word into a resource path and reads that resource as a JSON array, whose rows
 * LoadTable then converts one by one.
 */
#include "tables/TableLoader.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Table {

std::string TablePath(std::string_view pathWord) {
    return engine::Format("Table/{0}", pathWord);
}

std::optional<engine::json::Value> LoadTableRows(std::string_view pathWord) {
    auto text = engine::Resources::LoadText(TablePath(pathWord));
    if (!text) {
        engine::Log::Error(pathWord);
        return std::nullopt;
    }
    auto doc = engine::json::Parse(*text);
    // Valid JSON whose root is an object fails too, because LoadTable walks the rows by index.
    if (!doc || !doc->is_array()) {
        engine::Log::Error(pathWord);
        return std::nullopt;
    }
    return doc;
}

namespace detail {
// LoadTable passes a zero-based index, so the first row is reported as row 0.
void WarnBadRow(std::string_view pathWord, std::size_t row) {
    engine::Log::Warning(engine::Format("{0}: row {1} is not an object, skipped", pathWord, row));
}
}  // namespace detail

}  // namespace Table
