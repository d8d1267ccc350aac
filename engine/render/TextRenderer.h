#pragma once

#include "engine/render/TextCache.h"
#include "engine/render/WorldRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class CharacterRun;

// A text label in the world: `fontSize` world units high, centred vertically on the node and placed
// horizontally by the alignment (left: the block starts at the node, right: it ends at it, whatever
// the text's direction). It is rasterised at the camera's pixel scale so it stays sharp, and laid
// out and rasterised again only when text, style or scale change.
class TextRenderer : public WorldRenderer {
public:
    std::string text;
    std::string family = "GodoB";
    float fontSize = 0.4f;  // world units
    Color color = Color::White();
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    float maxWidth = 0.0f;  // world units; 0: no wrapping
    // Draw each character from its own cached block, side by side on one line: for a counter
    // whose value changes often (a brick's hit points), so a new value is never laid out or
    // rasterised, only its characters once per size. Left-to-right text without wrapping only.
    bool perCharacter = false;

    TextRenderer();
    ~TextRenderer() override;

    void Draw(const WorldView& view) override;
    // Size of the block in world units at the given scale.
    Vector2 Measure(float pixelsPerUnit) const;

private:
    TextStyle StyleFor(float pixelsPerUnit) const;
    void DrawBlock(const WorldView& view, const TextImage& image, float left, float top) const;

    // The block drawn last, reused without a cache lookup while text and style stay the same.
    const TextImage* m_image = nullptr;
    const TextCache* m_cache = nullptr;
    std::uint64_t m_generation = 0;
    std::string m_drawnText;
    TextStyle m_drawnStyle;
    std::unique_ptr<CharacterRun> m_run;  // perCharacter: made on the first draw
};

}  // namespace engine
