#pragma once

// Registers the drawn brick views under the template names the field manager instantiates:
// "GameSquareBrick", "GameBigBrick", "GamePolygonBrick", "GameCircleBrick", "GameOpenCloseBrick",
// "GameUnbreakeBrick", "GameTransparentBrick", "GameBombBrick" and "GameGuardBrick". Call once at
// start-up, after the effect templates (the bricks borrow the lightning and the splash outline
// crackle from them when they are there); calling again registers the same builders again.
void RegisterBrickViews();
