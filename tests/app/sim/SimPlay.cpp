/*
 * Points the shared data folder and settings store at a new temporary directory before the script
 * runs, so that nothing saved by an earlier play can alter the trace.
 */
#include "tests/app/sim/SimPlay.h"

#include "tests/support/TestWorld.h"

#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"

#include <sstream>

namespace testing_support {

std::optional<std::string> PlayInFreshFolder(const SimScript& script, std::string& error) {
    TempDir dir;
    engine::DataDir::Set(dir.path);
    engine::SettingsStore::Instance().Open(dir.path / "settings.json");
    std::ostringstream out;
    if (!SceneGameSim::Run(script, out, error)) {
        return std::nullopt;
    }
    return out.str();
}

}  // namespace testing_support
