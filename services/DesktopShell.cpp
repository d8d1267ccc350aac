/*
 * Keeps one process-wide shell behind Slot; Install destroys the previous one, so a reference from
 * Get must not be kept across an Install.
 */
#include "services/DesktopShell.h"

#include "engine/core/Log.h"

#include <string>

namespace {

class NoDesktopShell : public IDesktopShell {
public:
    bool SetClipboardText(std::string_view) override {
        engine::Log::Warning("no clipboard in this run");
        return false;
    }
    bool OpenUrl(std::string_view url) override {
        engine::Log::Warning("no browser in this run; the link is " + std::string(url));
        return false;
    }
};

// Built on first use, so a call made during another file's static initialisation still finds a
// shell.
std::unique_ptr<IDesktopShell>& Slot() {
    static std::unique_ptr<IDesktopShell> shell = std::make_unique<NoDesktopShell>();
    return shell;
}

}  // namespace

IDesktopShell& DesktopShell::Get() {
    return *Slot();
}

void DesktopShell::Install(std::unique_ptr<IDesktopShell> shell) {
    Slot() = shell ? std::move(shell) : std::make_unique<NoDesktopShell>();
}
