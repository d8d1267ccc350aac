#include "ingame/FieldRecords.h"

// Records are header-only data; this unit checks the header stands on its own.
static_assert(sizeof(GameTileData) > 0);
