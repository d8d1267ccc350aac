#pragma once

// Registers the view templates of every field effect under their names ("EffectBrickExplosionGreen",
// "EffectBoomLine", "EffectMissile", "EndAlertEffect", ...). A name that is already registered is
// left alone, so authored templates win. Safe to call more than once.
void RegisterEffectTemplates();
