#pragma once

// The in-game popups as the application installs them: their view templates, and the round's
// popup slots they answer (continue, tutorials and the focus tutorial).
namespace IngamePopups {

void RegisterTemplates();
void BindRoundPopups();

}  // namespace IngamePopups
