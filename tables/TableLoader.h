#pragma once

#include "engine/io/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Table {

// Resource path of a data table: "Table/{0}" with its path word.
std::string TablePath(std::string_view pathWord);

// The rows of a table resource as JSON, or nothing when the resource is missing, is not JSON or
// is not an array. A failure writes one error line whose whole text is the path word.
std::optional<engine::json::Value> LoadTableRows(std::string_view pathWord);

namespace detail {
void WarnBadRow(std::string_view pathWord, std::size_t row);
}

// Loads one bound table into `out`. A table that cannot be read is left empty; a row that is not
// an object is skipped with a warning so that it cannot pose as a row of zeros.
template <class Record>
bool LoadTable(std::string_view pathWord, std::vector<Record>& out) {
    out.clear();
    auto rows = LoadTableRows(pathWord);
    if (!rows) {
        return false;
    }
    out.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        Record record{};
        if (!engine::json::Read(row, record)) {
            detail::WarnBadRow(pathWord, i);
            continue;
        }
        out.push_back(std::move(record));
    }
    return true;
}

}  // namespace Table
