#pragma once

#include <string>

namespace CLI {
class App;
}

namespace plinkora {

struct SimOptions {
    std::string script;
    std::string dataDir;  // empty: a fresh folder that is removed afterwards
    bool dataDirGiven = false;
};

// Adds the "sim" subcommand (with its help text) to the command line, filling `options`.
CLI::App* AddSimCommand(CLI::App& app, SimOptions& options);

// Plays the script and prints the trace on stdout. Exit code: 0 when the level was played and
// saved, 2 for a bad script or map or a data folder that cannot be used (held by another copy,
// unreadable files; one line on stderr), 1 when the save failed.
int RunSim(const SimOptions& options);

}  // namespace plinkora
