/*
 * Holds one shared set of hooks, built on first use and replaced whole by Set and Reset.
 */
#include "progress/ProgressHooks.h"

ProgressHooks& ProgressHooks::Get() {
    static ProgressHooks hooks;
    return hooks;
}

void ProgressHooks::Set(ProgressHooks hooks) {
    Get() = std::move(hooks);
}

void ProgressHooks::Reset() {
    Get() = ProgressHooks{};
}
