#pragma once

// Registers "SceneBrickSandbox": a field holding every brick kind, shape, rotation, event mark and
// state (locked, opening and closing, see-through, several cells, the bomb, guard bricks), with a
// hit flash, a splash look, a lightning strike and a key flight playing, to look at the brick
// views alone (`plinkora --scene SceneBrickSandbox`). Registers the brick views and the effect
// templates too.
void RegisterBrickSandbox();
