#pragma once

#include <memory>
#include <string_view>

// The two desktop calls the services need from the platform layer: the clipboard and the system
// browser. The app installs the implementation over its window layer; until then every call is
// refused with a log line, so headless runs and tests never touch the desktop.
class IDesktopShell {
public:
    virtual ~IDesktopShell() = default;
    virtual bool SetClipboardText(std::string_view text) = 0;
    // Hands a web address to the system's browser.
    virtual bool OpenUrl(std::string_view url) = 0;
};

class DesktopShell {
public:
    static IDesktopShell& Get();
    // Installs the implementation; null restores the refusing default.
    static void Install(std::unique_ptr<IDesktopShell> shell);
};
