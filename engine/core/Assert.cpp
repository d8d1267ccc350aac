/*
 * Sends failed checks to one replaceable, process-wide handler.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

void Abort(const AssertFailure& failure) {
    Log::Error(std::string(failure.file) + ":" + std::to_string(failure.line) +
               ": check failed: " + std::string(failure.condition) + ": " + std::string(failure.message));
    std::abort();
}

Assert::Handler g_handler = &Abort;

}  // namespace

Assert::Handler Assert::SetHandler(Handler handler) {
    Handler old = g_handler;
    g_handler = handler ? handler : &Abort;
    // Never null, so a caller can pass it back later to restore it.
    return old;
}

void Assert::Fail(const AssertFailure& failure) {
    // If the handler returns, execution continues after the failed check.
    g_handler(failure);
}

}  // namespace engine
