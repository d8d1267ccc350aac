#pragma once

#include <filesystem>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"

namespace testing_support {

// A scene tree and frame loop with a fresh clock; Step runs whole frames of a fixed length.
struct TestWorld {
    TestWorld() { engine::Time::Reset(); }
    ~TestWorld() { engine::Time::Reset(); }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int k = 0; k < frames; ++k) {
            loop.Tick(dt);
        }
    }
    engine::Node* Make(std::string name, engine::Node* parent = nullptr) {
        return tree.CreateNode(std::move(name), parent);
    }

    engine::SceneTree tree;
    engine::FrameLoop loop{tree};
};

// A fresh empty folder, removed with everything in it at the end of the test.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

// Folder of the test sources (fixtures sit next to the tests that use them).
std::filesystem::path TestSourceDir();

}  // namespace testing_support
