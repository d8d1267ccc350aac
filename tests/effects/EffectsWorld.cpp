/*
 * Sets up and clears the shared state that effect tests run on. The constructor resets the static
 * in-game record before sizing the field, seeds both random sources so runs repeat, and gives the
 * manager its sound recorder before Init. The counting helpers then read the manager's root and
 * the recorded cues.
 */
#include "tests/effects/EffectsWorld.h"

#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "field/EffectHooks.h"

#include <algorithm>

EffectsWorld::EffectsWorld() {
    Controller::Ingame::Reset();
    Data::Ingame::mapX = 11;
    Data::Ingame::mapY = 13;
    Data::Ingame::m_arrayTiles.Reset(11, 13);
    engine::Rng::Global().Seed(3);
    EffectHooks::Random().Seed(5);
    manager = world.Make("EffectManager")->AddBehaviour<GameEffectManager>();
    manager->m_sound = &sound;
    manager->Init();
}

EffectsWorld::~EffectsWorld() {
    // Runs before the members are destroyed, so the scene still exists during the reset.
    Controller::Ingame::Reset();
}

int EffectsWorld::EffectNodeCount() const {
    return manager->m_transRoot->childCount();
}

int EffectsWorld::ActiveEffectCount() const {
    int active = 0;
    for (int i = 0; i < manager->m_transRoot->childCount(); ++i) {
        active += manager->m_transRoot->GetChild(i)->activeSelf() ? 1 : 0;
    }
    return active;
}

int EffectsWorld::SoundCount(std::string_view name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

std::shared_ptr<GameNormalBrickData> EffectsWorld::Brick(int x, int y, BRICK_COLOR_TYPE color,
                                                         BRICK_SHAPE shape) {
    auto brick = std::make_shared<GameNormalBrickData>();
    // The brick is only built here; a test that needs it on the field stores it in m_arrayTiles
    // itself.
    brick->x = brick->posiX = x;
    brick->y = brick->posiY = y;
    brick->hp = 1;
    brick->color = color;
    brick->type = shape;
    return brick;
}
