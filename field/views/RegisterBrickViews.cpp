/*
 * Ties each brick view's builder to the name it is instantiated by.
 */
#include "field/views/RegisterBrickViews.h"

#include "engine/core/SceneTree.h"
#include "field/views/GameBigBrick.h"
#include "field/views/GameBombBrick.h"
#include "field/views/GameCircleBrick.h"
#include "field/views/GameGuardBrickView.h"
#include "field/views/GameOpenCloseBrick.h"
#include "field/views/GamePolygonBrick.h"
#include "field/views/GameSquareBrick.h"
#include "field/views/GameTransparentBrick.h"
#include "field/views/GameUnbreakeBrick.h"

void RegisterBrickViews() {
    using engine::Registry;
    // The names are plain strings that the compiler cannot check against their users, so renaming
    // one here means changing it wherever it is passed to Instantiate.
    Registry::RegisterTemplate("GameSquareBrick", &GameSquareBrick::Build);
    Registry::RegisterTemplate("GameBigBrick", &GameBigBrick::Build);
    Registry::RegisterTemplate("GamePolygonBrick", &GamePolygonBrick::Build);
    Registry::RegisterTemplate("GameCircleBrick", &GameCircleBrick::Build);
    Registry::RegisterTemplate("GameOpenCloseBrick", &GameOpenCloseBrick::Build);
    Registry::RegisterTemplate("GameUnbreakeBrick", &GameUnbreakeBrick::Build);
    Registry::RegisterTemplate("GameTransparentBrick", &GameTransparentBrick::Build);
    Registry::RegisterTemplate("GameBombBrick", &GameBombBrick::Build);
    // The one entry whose template name differs from its class: the class ends in View, the name
    // does not.
    Registry::RegisterTemplate("GameGuardBrick", &GameGuardBrickView::Build);
}
