#pragma once

// Registers "SceneEffectsSandbox": an 11-column field with a few bricks where the effects play on
// a short schedule (explosions, blasts, a missile, gems, a laser, lightning, the end-line alert,
// a start item and the +50 show), to look at them alone:
//   plinkora --headless --frames 20 --scene SceneEffectsSandbox --screenshot fx.png
// The scene registers itself when this file is linked into the program; calling this again is
// harmless.
void RegisterEffectsSandbox();
