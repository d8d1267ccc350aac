#pragma once

#include "services/IShare.h"

#include <memory>
#include <string>

namespace engine {
struct Bitmap;
}

// The game's share front.
class ShareManager {
public:
    static ShareManager& Instance();

    void ShareText(const std::string& title, const std::string& contents);
    // Writes the picture as "ShareImage.png" in the data dir, then shares text and picture. Nothing
    // is shared when the picture cannot be written.
    bool ShareTextWithImage(const std::string& title, const std::string& contents,
                            const engine::Bitmap& image);

    IShare& shareClass() { return *m_shareClass; }
    // Replaces the implementation; null restores the desktop one.
    void SetShareClass(std::unique_ptr<IShare> share);

private:
    ShareManager();

    std::unique_ptr<IShare> m_shareClass;
};
