#pragma once

#include "services/IShare.h"

#include <functional>

// The desktop's share: there is no share sheet, so the text goes to the clipboard and the player
// is told (the UI shows its notice through `onShared`).
class ShareDesktop : public IShare {
public:
    // `onShared(copied)`: true when the text is on the clipboard. Empty: a log line.
    explicit ShareDesktop(std::function<void(bool copied)> onShared = {});

    void ShareText(const std::string& title, const std::string& contents) override;
    void ShareImageWithText(const std::string& title, const std::string& contents,
                            const std::string& imagePath) override;

    void SetOnShared(std::function<void(bool copied)> onShared) { m_onShared = std::move(onShared); }

private:
    void Tell(bool copied);

    std::function<void(bool)> m_onShared;
};
