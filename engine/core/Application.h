#pragma once

#include <string>

namespace engine {

// Who the engine runs for. The application sets it once at start-up, before the window opens or
// the data folder is used; the engine itself knows no name.
struct ApplicationInfo {
    std::string title = "Application";  // window title
    std::string folderName = "app";     // data folder name, and the program name in log lines
};

class Application {
public:
    static void Set(ApplicationInfo info);
    static const ApplicationInfo& Info();
};

}  // namespace engine
