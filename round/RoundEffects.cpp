/*
 * Provides the one shared do-nothing effects object, built on first use.
 */
#include "round/RoundEffects.h"

NullRoundEffects& NullRoundEffects::Instance() {
    static NullRoundEffects effects;
    return effects;
}
