/*
 * Keeps one process-wide ApplicationInfo, which holds the struct's defaults until Set replaces it
 * whole.
 */
#include "engine/core/Application.h"

#include <utility>

namespace engine {
namespace {
ApplicationInfo& Current() {
    static ApplicationInfo info;
    return info;
}
}  // namespace

void Application::Set(ApplicationInfo info) {
    Current() = std::move(info);
}
const ApplicationInfo& Application::Info() {
    return Current();
}

}  // namespace engine
