#pragma once

namespace plinkora {

// Registers "SceneSandbox": a few sprites, a polygon, a line and text in Latin, Thai, Arabic and
// Chinese, to look at the renderer alone (`plinkora --scene SceneSandbox`).
void RegisterSandbox();

}  // namespace plinkora
