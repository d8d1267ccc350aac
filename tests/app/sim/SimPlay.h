#pragma once

#include "round/SceneGameSim.h"

#include <optional>
#include <string>

namespace testing_support {

// Plays a parsed script in a fresh data folder; the trace, or nothing (and `error`) on failure.
std::optional<std::string> PlayInFreshFolder(const SimScript& script, std::string& error);

}  // namespace testing_support
