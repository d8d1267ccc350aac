#pragma once

#include <string_view>

namespace engine {

// What a failed check reports to the assert handler.
struct AssertFailure {
    std::string_view condition;
    std::string_view message;
    std::string_view file;
    int line = 0;
};

// Wiring checks: a part a scene or a view must have, a call made where it cannot be honoured.
// PLINKORA_ASSERT is on where PLINKORA_ASSERTS is defined (CMake defines it for Debug and
// RelWithDebInfo builds, whatever NDEBUG says, so the checked test build has them) and compiles
// to nothing in Release, where the code after it logs and falls back.
// A failure calls the handler; the default one writes the failure as an error line and aborts.
// Sites keep their own log line and fallback for Release.
class Assert {
public:
    using Handler = void (*)(const AssertFailure& failure);
    // Replaces the handler (null restores the aborting one); returns the old one.
    static Handler SetHandler(Handler handler);
    static void Fail(const AssertFailure& failure);
    static constexpr bool kEnabled =
#if defined(PLINKORA_ASSERTS)
        true;
#else
        false;
#endif
};

}  // namespace engine

#if defined(PLINKORA_ASSERTS)
#define PLINKORA_ASSERT(condition, message) \
    ((condition)                            \
         ? static_cast<void>(0)             \
         : ::engine::Assert::Fail(::engine::AssertFailure{#condition, (message), __FILE__, __LINE__}))
#else
#define PLINKORA_ASSERT(condition, message) static_cast<void>(0)
#endif
