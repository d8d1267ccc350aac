#pragma once

#include <filesystem>
#include <string>

// Turns the event-log backend on once its platform dependencies are in place. On the desktop the
// one dependency is a writable analytics folder in the data dir.
class EventLogPlatformManager {
public:
    enum class DependencyStatus { Available, UnavailableFolder };

    // Checks the dependencies; when they are available, AnalyticsManager::EventLogInit. Otherwise
    // an error naming the status is logged and the event log stays off for the run.
    static DependencyStatus Init();
    // The same check for a given folder (empty: "<data dir>/analytics").
    static DependencyStatus Check(const std::filesystem::path& folder = {});
    static const char* ToString(DependencyStatus status);
};
