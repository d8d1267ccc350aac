#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Files written together and then made durable with one fdatasync each, where WriteFileAtomic
// costs a temporary, a rename and two syncs apiece. The files are written in place under names
// nothing trusts yet (staged copies, temporaries): the caller commits them afterwards by its own
// renames and one SyncFolder, which makes their names durable too.
class WriteBatch {
public:
    WriteBatch() = default;
    ~WriteBatch();  // closes what is still open; the files stay
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Creates or truncates `path` and writes all of `bytes`. False (logged, `error` filled) when a
    // step fails; the half-written file is removed.
    bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
    // fdatasync and close of every written file. False on the first that fails (logged, `error`
    // filled); the files stay for the caller to remove.
    bool Sync(std::string* error = nullptr);

private:
    struct File {
        std::filesystem::path path;
        int fd = -1;
    };
    std::vector<File> m_files;
};

}  // namespace engine::io
