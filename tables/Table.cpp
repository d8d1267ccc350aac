/*
 * Runs each bound table through the loader, counting failures without stopping, or empties them
 * all.
 */
#include "tables/Table.h"

#include "tables/TableLoader.h"

namespace Table {

int LoadAll() {
    int failed = 0;
    ForEachBinding([&failed](const char* pathWord, auto& table) {
        if (!LoadTable(pathWord, table)) {
            ++failed;
        }
    });
    return failed;
}

void Clear() {
    ForEachBinding([](const char*, auto& table) {
        table.clear();
        // clear keeps the capacity; this asks for the memory back.
        table.shrink_to_fit();
    });
}

}  // namespace Table
