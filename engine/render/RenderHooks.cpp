/*
 * Keeps a process-wide list of drawing callbacks, each stored with a token, and calls them in the
 * order they were added with the context it is given. The token returned on adding is what a
 * caller later passes to take the pass out again.
 */
#include "engine/render/RenderHooks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {
struct Entry {
    RenderHooks::Token token;
    std::shared_ptr<RenderHooks::Pass> pass;
};
// Built on first use, so a pass registered during static initialisation elsewhere finds a live
// list.
std::vector<Entry>& Passes() {
    static std::vector<Entry> passes;
    return passes;
}
RenderHooks::Token g_next = 1;
}  // namespace

RenderHooks::Token RenderHooks::AddUiPass(Pass pass) {
    Passes().push_back({g_next, std::make_shared<Pass>(std::move(pass))});
    return g_next++;
}

bool RenderHooks::RemoveUiPass(Token token) {
    auto& passes = Passes();
    auto it = std::find_if(passes.begin(), passes.end(), [&](const Entry& e) { return e.token == token; });
    if (it == passes.end()) {
        return false;
    }
    passes.erase(it);
    return true;
}

void RenderHooks::RunUiPasses(RenderContext& context) {
    // By index, holding the pass: a pass may add or remove passes (itself included) while drawing.
    auto& passes = Passes();
    // The size is read again on each turn, so a pass added while drawing still runs in this frame.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        std::shared_ptr<Pass> pass = passes[i].pass;
        if (pass && *pass) {
            (*pass)(context);
        }
    }
}

int RenderHooks::uiPassCount() {
    return static_cast<int>(Passes().size());
}

}  // namespace engine
