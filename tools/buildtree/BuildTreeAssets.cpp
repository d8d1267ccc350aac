// Compiled into the tests, benchmarks and maintainer tools (never into the game): they run from the
// build tree, so their default asset roots are its generated assets, then the source assets.
#include "engine/io/Resources.h"

namespace {

const bool kBuildTreeAssetRoots = [] {
    engine::Resources::SetDefaultRoots({PLINKORA_BUILD_ASSETS, PLINKORA_SOURCE_ASSETS});
    return true;
}();

}  // namespace
