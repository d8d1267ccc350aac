#pragma once

#include "ingame/BrickData.h"
#include "ingame/IngameData.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "tables/Table.h"

#include <filesystem>
#include <vector>

// Resources pointed at tests/ingame/fixtures with its tables loaded, and a fresh in-game
// record; everything is put back afterwards.
struct FieldDataFixture {
    FieldDataFixture() : savedRoots(engine::Resources::Roots()) {
        engine::Resources::SetRoots({testing_support::TestSourceDir() / "ingame" / "fixtures"});
        {
            engine::LogCapture quiet;  // the fixture holds only the tables these tests read
            Table::Clear();
            Table::LoadAll();
        }
        Data::Brick::LoadData();
        Controller::Ingame::Reset();
    }
    ~FieldDataFixture() {
        Controller::Ingame::Reset();
        Data::Brick::Clear();
        Table::Clear();
        engine::Resources::SetRoots(savedRoots);
    }
    FieldDataFixture(const FieldDataFixture&) = delete;
    FieldDataFixture& operator=(const FieldDataFixture&) = delete;

    std::vector<std::filesystem::path> savedRoots;
};
