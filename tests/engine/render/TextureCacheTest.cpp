#include "tests/support/TestWorld.h"

#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderTextures, SvgFollowsTheRasterScaleAndPngKeepsItsPixels) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "fixtures");
    std::filesystem::copy_file(
        testing_support::TestSourceDir() / "engine" / "render" / "fixtures" / "green_square.svg",
        dir.path / "fixtures" / "green_square.svg");
    engine::Bitmap png;
    png.width = 3;
    png.height = 2;
    png.pixels.assign(3 * 2 * 4, 255);
    ASSERT_TRUE(png.SavePng(dir.path / "fixtures" / "white.png"));
    engine::Resources::SetRoots({dir.path});

    auto device = engine::CreateOffscreenRenderDevice(16, 16);
    engine::TextureCache& cache = engine::TextureCache::Instance();
    cache.SetDevice(device.get());
    cache.SetRasterScale(2.0f);
    const engine::Texture* svg = cache.Get("fixtures/green_square");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->width(), 200);
    EXPECT_EQ(svg->sourceSize(), (engine::Vector2{100, 100}));
    EXPECT_EQ(cache.Get("fixtures/green_square"), svg) << "loaded once";
    const engine::Texture* white = cache.Get("fixtures/white");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width(), 3);
    EXPECT_EQ(white->height(), 2);
    EXPECT_EQ(cache.Get("fixtures/white.png"), cache.Get("fixtures/white.png"));

    // A new density redraws vector art at once; a held texture stays usable.
    auto held = cache.GetShared("fixtures/green_square");
    cache.SetRasterScale(0.5f);
    EXPECT_EQ(cache.Get("fixtures/green_square")->width(), 50);
    EXPECT_EQ(held->width(), 200);

    cache.SetDevice(nullptr);
    EXPECT_EQ(cache.Get("fixtures/white"), nullptr);
    cache.SetRasterScale(1.0f);
    engine::Resources::UseDefaultRoots();
}

}  // namespace
