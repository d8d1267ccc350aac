#pragma once

// The screens around an attempt: result, ready, opening banner, the reward and gem effects.
namespace ResultScreens {

// Their view templates ("UIPopupResult", "UIPopupReady", ...).
void RegisterTemplates();
// The round's result and opening-banner slots open the real popups.
void BindRoundPopups();
// What follows a closed result: the ready popup for Data::Ingame::level; false when it cannot show.
bool OpenReady();

}  // namespace ResultScreens
