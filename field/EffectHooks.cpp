#include "field/EffectHooks.h"

engine::Rng& EffectHooks::Random() {
    static engine::Rng rng(0x5EEDF00Du);
    return rng;
}
