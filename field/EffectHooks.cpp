#include "field/EffectHooks.h"

#include <utility>

namespace {

EffectHooks::SoundHook& Hook() {
    static EffectHooks::SoundHook hook;
    return hook;
}

}  // namespace

void EffectHooks::SetSoundHook(SoundHook hook) {
    Hook() = std::move(hook);
}

void EffectHooks::PlaySound(std::string_view name) {
    if (const SoundHook& hook = Hook()) {
        hook(name);
    }
}

engine::Rng& EffectHooks::Random() {
    static engine::Rng rng(0x5EEDF00Du);
    return rng;
}
