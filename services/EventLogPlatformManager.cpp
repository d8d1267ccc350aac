/*
 * Gates the event-log backend on a folder it can write to. Init runs Check on the default folder
 * and switches the backend on only when the answer is Available; either way the status is returned
 * to the caller.
 */
#include "services/EventLogPlatformManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "services/AnalyticsManager.h"

#include <unistd.h>

EventLogPlatformManager::DependencyStatus EventLogPlatformManager::Check(
    const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder.empty() ? engine::DataDir::Path() / "analytics" : folder;
    // The folder is created first, because access fails on a path that does not exist; one that
    // exists but refuses writing gives the same status.
    if (!engine::io::EnsureDirectory(dir) || ::access(dir.c_str(), W_OK) != 0) {
        return DependencyStatus::UnavailableFolder;
    }
    return DependencyStatus::Available;
}

EventLogPlatformManager::DependencyStatus EventLogPlatformManager::Init() {
    const DependencyStatus status = Check();
    if (status == DependencyStatus::Available) {
        AnalyticsManager::Instance().EventLogInit();
    } else {
        engine::Log::Error(std::string("event-log analytics stays off: dependency status ") +
                           ToString(status));
    }
    return status;
}

const char* EventLogPlatformManager::ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableFolder:
            return "UnavailableFolder";
    }
    return "?";
}
