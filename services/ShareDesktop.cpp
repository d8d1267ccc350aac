/*
 * Joins title and text, puts the result on the system clipboard through DesktopShell, and passes
 * the outcome to Tell, which notifies the callback or, without one, writes a log line.
 */
#include "services/ShareDesktop.h"

#include "engine/core/Log.h"
#include "services/DesktopShell.h"

#include <utility>

namespace {

// Title "Hi" and contents "Look" give two lines; an empty title adds no blank line in front.
std::string ClipboardText(const std::string& title, const std::string& contents) {
    return title.empty() ? contents : title + "\n" + contents;
}

}  // namespace

ShareDesktop::ShareDesktop(std::function<void(bool)> onShared) : m_onShared(std::move(onShared)) {}

void ShareDesktop::Tell(bool copied) {
    if (m_onShared) {
        m_onShared(copied);
    } else if (copied) {
        engine::Log::Info("share: copied to the clipboard");
    } else {
        engine::Log::Warning("share: the clipboard is not available");
    }
}

void ShareDesktop::ShareText(const std::string& title, const std::string& contents) {
    Tell(DesktopShell::Get().SetClipboardText(ClipboardText(title, contents)));
}

void ShareDesktop::ShareImageWithText(const std::string& title, const std::string& contents,
                                      const std::string& imagePath) {
    // The clipboard takes only the text; the picture stays in its file for the player to attach.
    const bool copied = DesktopShell::Get().SetClipboardText(ClipboardText(title, contents));
    // Logged only when the text was copied, so a failed share does not point the player to a
    // picture.
    if (copied) {
        engine::Log::Info("share: the picture is at " + imagePath);
    }
    Tell(copied);
}
