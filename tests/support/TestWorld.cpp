#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("plinkora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path TestSourceDir() { return PLINKORA_TEST_SOURCE_DIR; }

}  // namespace testing_support
