/*
 * Passes shares to one replaceable IShare, with the desktop one in place from construction on.
 * Plain text goes straight through; a picture is encoded to a scratch file, copied into the data
 * dir, and handed over by its final path. A failed step ends the call before the implementation is
 * reached.
 */
#include "services/ShareManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/render/RenderDevice.h"
#include "services/ShareDesktop.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <unistd.h>

ShareManager::ShareManager() {
    SetShareClass(nullptr);
}

ShareManager& ShareManager::Instance() {
    static ShareManager instance;
    return instance;
}

void ShareManager::SetShareClass(std::unique_ptr<IShare> share) {
    // m_shareClass is never null after this, so the other methods use it unchecked; references
    // taken earlier from shareClass() dangle.
    m_shareClass = share ? std::move(share) : std::make_unique<ShareDesktop>();
}

void ShareManager::ShareText(const std::string& title, const std::string& contents) {
    m_shareClass->ShareText(title, contents);
}

bool ShareManager::ShareTextWithImage(const std::string& title, const std::string& contents,
                                      const engine::Bitmap& image) {
    // The encoder writes to a path; it writes into a scratch file first so the copy in the data
    // dir is replaced atomically like every other file there.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    // The process id keeps names apart between processes, the counter between calls.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path(ec) /
        ("plinkora-share-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".png");
    const std::filesystem::path target = engine::DataDir::Path() / "ShareImage.png";
    // ec is tested first: without a temp directory the scratch path would be relative, and SavePng
    // must not run on it.
    bool ok = !ec && !image.empty() && image.SavePng(scratch);
    if (ok) {
        auto bytes = engine::io::ReadFile(scratch);
        ok = bytes && engine::io::WriteFileAtomic(target, *bytes);
    }
    // Runs after a failure too, to drop a partial file; the error_code form reports errors without
    // throwing.
    std::filesystem::remove(scratch, ec);
    if (!ok) {
        engine::Log::Warning("share: the picture could not be written; nothing was shared");
        return false;
    }
    m_shareClass->ShareImageWithText(title, contents, target.string());
    return true;
}
