#pragma once

// The long game's popups, registered by name at start-up so the screens below them (the pause
// popup, the HUD, the round) open them through the UI manager.
namespace MetaPopups {

void RegisterTemplates();
// The round opens the item shop (an item with none left) and the new-background announcement.
void BindRoundPopups();

}  // namespace MetaPopups
