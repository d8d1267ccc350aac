#include "engine/io/Nrbf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any input gives a graph or nothing; a graph that writes back reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    std::optional<Value> graph = Read({data, size});
    if (!graph) {
        return 0;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes = Write(*graph, &error);
    if (bytes.empty()) {
        return 0;  // the reader takes a few layouts the writer will not make, e.g. deeper struct nesting
    }
    std::optional<Value> again = Read(bytes, &error);
    // A rewrite can be far shorter than its input (null runs packed), so the memory cap may bite.
    if (!again && error == "too large for its input") {
        return 0;
    }
    if (!again || !DeepEqual(*graph, *again)) {
        std::abort();
    }
    return 0;
}
