/*
 * Checks which pixel size and source size the texture cache reports for vector and bitmap
 * pictures, and how an SVG's size is read from its header text. The two cache tests put pictures
 * in a temporary folder, make it the only resource root, attach a device to the shared cache and
 * look pictures up by path without needing an extension. The cache instance and the roots outlive
 * a test, so both end by detaching the device, setting the raster scale back to 1 and restoring
 * the default roots. The header test needs none of this and runs on strings alone.
 */
#include "tests/support/TestWorld.h"

#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/SvgSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

TEST(RenderTextures, SvgFollowsTheRasterScaleAndPngKeepsItsPixels) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "fixtures");
    std::filesystem::copy_file(
        testing_support::TestSourceDir() / "engine" / "render" / "fixtures" / "green_square.svg",
        dir.path / "fixtures" / "green_square.svg");
    // Four bytes a pixel, all 255, give opaque white. Unequal sides make swapped width and height
    // show up.
    engine::Bitmap png;
    png.width = 3;
    png.height = 2;
    png.pixels.assign(3 * 2 * 4, 255);
    ASSERT_TRUE(png.SavePng(dir.path / "fixtures" / "white.png"));
    engine::Resources::SetRoots({dir.path});

    auto device = engine::CreateOffscreenRenderDevice(16, 16);
    engine::TextureCache& cache = engine::TextureCache::Instance();
    cache.SetDevice(device.get());
    // Set before the first lookup: the 100 by 100 drawing must come out 200 pixels wide, while the
    // bitmap stays 3 by 2.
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
    // 100 * 0.5 gives 50 for the next lookup. From here on only the shared handle is read, not the
    // raw pointer taken earlier.
    cache.SetRasterScale(0.5f);
    EXPECT_EQ(cache.Get("fixtures/green_square")->width(), 50);
    EXPECT_EQ(held->width(), 200);

    // Without a device even a picture loaded a moment ago is not handed out. Detaching also has to
    // come before the local device is destroyed at the end of the scope.
    cache.SetDevice(nullptr);
    EXPECT_EQ(cache.Get("fixtures/white"), nullptr);
    cache.SetRasterScale(1.0f);
    engine::Resources::UseDefaultRoots();
}

TEST(RenderTextures, SvgSizeIsReadFromItsHeaderWhenItIsPlain) {
    struct Case {
        const char* svg;
        std::optional<engine::Vector2> size;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="311" viewBox="0 0 150 311">)",
         engine::Vector2{150, 311}},
        {"<?xml version='1.0'?>\n<svg\n  width='12.2px'\theight='7px'>",
         engine::Vector2{13, 7}},  // rounded up
        {R"(<svg stroke-width="3" width="40" height="20">)", engine::Vector2{40, 20}},
        {R"(<svg width="10mm" height="10mm">)", std::nullopt},  // units: the reader converts them
        {R"(<svg width="100%" height="50">)", std::nullopt},
        {R"(<svg viewBox="0 0 64 32">)", std::nullopt},
        {R"(<svg stroke-width="3" height="20">)", std::nullopt},  // "width" only inside another name
        {R"(<svg width="0" height="20">)", std::nullopt},
        {R"(<svg width="40" height="20)", std::nullopt},  // no end of the tag
        {"not a picture", std::nullopt},
    };
    for (const Case& c : cases) {
        // An empty optional equals only another empty one, so a guessed size fails here just as a
        // wrong number does.
        EXPECT_EQ(engine::detail::SvgNaturalSize(c.svg), c.size) << c.svg;
    }
}

// A device without pixels gets the size of every picture, without drawing the ones whose header
// gives it, and the same size as a device with pixels for the ones whose size must be worked out.
TEST(RenderTextures, WithoutPixelsVectorArtKeepsItsSize) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "art");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the cache reads it.
    std::ofstream(dir.path / "art" / "plain.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10"/></svg>)";
    std::ofstream(dir.path / "art" / "boxed.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32"><rect width="64" height="32"/></svg>)";
    engine::Resources::SetRoots({dir.path});
    engine::TextureCache& cache = engine::TextureCache::Instance();
    auto pixels = engine::CreateOffscreenRenderDevice(16, 16);
    auto sizes = engine::CreateNullRenderDevice(16, 16);
    // At a scale other than 1 the pixel size and the source size differ, so mixing them up cannot
    // pass: the boxed picture is 32 by 16 pixels with a source of 64 by 32.
    cache.SetRasterScale(0.5f);
    for (const char* path : {"art/plain", "art/boxed"}) {
        cache.SetDevice(pixels.get());
        const engine::Texture* drawn = cache.Get(path);
        ASSERT_NE(drawn, nullptr) << path;
        // Copied out while the first device is still attached; the texture pointer is not used
        // after the switch.
        const int w = drawn->width(), h = drawn->height();
        const engine::Vector2 source = drawn->sourceSize();
        cache.SetDevice(sizes.get());
        const engine::Texture* sized = cache.Get(path);
        ASSERT_NE(sized, nullptr) << path;
        EXPECT_EQ(sized->width(), w) << path;
        EXPECT_EQ(sized->height(), h) << path;
        EXPECT_EQ(sized->sourceSize(), source) << path;
    }
    cache.SetDevice(sizes.get());
    EXPECT_EQ(cache.Get("art/plain")->width(), 15);
    EXPECT_EQ(cache.SourceSize("art/boxed"), (engine::Vector2{64, 32}));
    cache.SetDevice(nullptr);
    cache.SetRasterScale(1.0f);
    engine::Resources::UseDefaultRoots();
}

}  // namespace
