/*
 * Turns one field tile into the two pictures of a preview cell. SetData first resets and hides
 * both images, then picks by tile kind which to show again through SetBrick and SetExtra. Cells
 * are reused for different tiles, so whatever a case changes must be covered by that reset.
 */
#include "ui/ingame/UIReadyBlock.h"

#include "ingame/FieldRecords.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/SpriteManager.h"

using engine::Vector2;
namespace eui = engine::ui;

namespace {

void SetBrick(eui::Image* img, BRICK_SHAPE shape, BRICK_COLOR_TYPE colour, Vector2 size, Vector2 offset) {
    img->SetSprite(SpriteManager::GetBrickPath(1, shape, colour));
    img->rectTransform()->SetSize(size);
    img->rectTransform()->SetAnchoredPosition(offset);
    img->node()->SetActive(true);
}

// An empty path hides the mark, which lets a caller say "no mark" without a separate branch.
void SetExtra(eui::Image* img, const std::string& path, Vector2 at = {}, float size = 50.0f) {
    img->SetSprite(path);
    img->rectTransform()->SetAnchoredPosition(at);
    img->rectTransform()->SetSize({size, size});
    img->node()->SetActive(!path.empty());
}

}  // namespace

void UIReadyBlock::SetData(const std::shared_ptr<GameTileData>& tileData) {
    eui::Image* block = m_imgBlock.Get();
    eui::Image* extra = m_imgExtra.Get();
    if (!block || !extra) {
        return;
    }
    block->rectTransform()->SetAnchoredPosition({});
    // SetBrick does not touch the rotation, so without this a turned normal brick would leave its
    // angle to the next tile shown in the cell.
    block->node()->SetLocalEulerAngles({});
    block->rectTransform()->SetSize({kCell, kCell});
    block->node()->SetActive(false);
    extra->node()->SetActive(false);
    // A null tile leaves the cell blank, since both images are already hidden.
    if (!tileData) {
        return;
    }
    const Vector2 native{kCell, kCell};
    switch (tileData->Kind()) {
        case TileKind::Buff: {
            const auto* buff = TileAs<GameBuffData>(tileData.get());
            const int t = static_cast<int>(buff->type);
            // A range test, so it relies on the arrow buffs standing together in BUFF_TYPE from
            // MOVE_LEFT_UP to MOVE_LEFT_DOWN. Buffs in that range get no mark in the preview.
            const bool arrow = t >= static_cast<int>(BUFF_TYPE::MOVE_LEFT_UP) &&
                               t <= static_cast<int>(BUFF_TYPE::MOVE_LEFT_DOWN);
            SetExtra(extra, arrow ? std::string() : SpriteManager::GetReadyBuffPath(buff->type));
            break;
        }
        case TileKind::NormalBrick: {
            const auto* b = TileAs<GameNormalBrickData>(tileData.get());
            SetBrick(block, b->type, b->color, native, {});
            // Rotation is stored in quarter turns: 3 becomes 270 degrees.
            block->node()->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(b->rotation) * 90.0f});
            if (b->eventType != BRICK_EVENT_TYPE::NONE) {
                SetExtra(extra, SpriteManager::GetReadyEventBrickPath(b->eventType), {17.0f, 17.0f}, 34.0f);
            }
            break;
        }
        case TileKind::BigBrick: {
            const auto* b = TileAs<GameBigBrickData>(tileData.get());
            const float w = static_cast<float>(b->width);
            const float h = static_cast<float>(b->height);
            // Covers several cells with one picture, the small gaps between them included. A brick
            // 2 wide and 1 high is 127.28 by 63 and moves 32 to the right, half a 64-unit column,
            // so it is centred over both cells instead of on the first.
            SetBrick(block, b->type, b->color,
                     {w * 63.0f + (w - 1.0f) * 1.28f, h * 63.0f + (h - 1.0f) * 1.28f},
                     {(w - 1.0f) * 32.0f, (h - 1.0f) * 32.0f});
            break;
        }
        case TileKind::OpenCloseBrick: {
            const auto* b = TileAs<GameOpenCloseBrickData>(tileData.get());
            SetBrick(block, b->type, b->color, native, {});
            SetExtra(extra, "Bricks/Common/Block_open");
            break;
        }
        case TileKind::UnbreakBrick:
            SetBrick(block, BRICK_SHAPE::unbreakable, BRICK_COLOR_TYPE::blue, native, {});
            break;
        case TileKind::TransparentBrick:
            SetBrick(block, BRICK_SHAPE::transparency, BRICK_COLOR_TYPE::blue, native, {});
            break;
        case TileKind::BombBrick:
            // Larger than a cell and shifted, as with a big brick, but with fixed numbers because
            // no size is read from the tile.
            SetBrick(block, BRICK_SHAPE::bomb, BRICK_COLOR_TYPE::blue, {128.0f, 139.0f}, {32.0f, 40.0f});
            break;
        // Draws nothing; both images stay hidden from the reset above.
        case TileKind::BigExtra:
            break;
    }
}
