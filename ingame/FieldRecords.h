#pragma once

#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Records of the brick field: one per brick, extra cell of a large brick, or field item. They are
// owned by the in-game data of the attempt (Data::Ingame) through std::shared_ptr; views keep a
// shared_ptr back to their record, and a record only keeps a weak Ref to its view, so a destroyed
// view never dangles and no ownership cycle forms.

enum class BRICK_SHAPE : int {
    square = 0,
    triangle = 1,
    regular_triangle = 2,
    diamond = 3,
    circle = 4,
    open_and_close = 5,
    unbreakable = 6,
    transparency = 7,
    bomb = 8,
};

enum class BRICK_COLOR_TYPE : int {
    blue = 0,
    green = 1,
    lightgreen = 2,
    mint = 3,
    orange = 4,
    pink = 5,
    purple = 6,
    red = 7,
    yellow = 8,
    MAX = 9,
};

// Quarter turns anticlockwise.
enum class BRICK_ROTATION_TYPE : int {
    ROTATION_0 = 0,
    ROTATION_90 = 1,
    ROTATION_180 = 2,
    ROTATION_270 = 3,
};

enum class BRICK_EVENT_TYPE : int {
    NONE = -1,
    bomb = 0,
    bomb_left_right = 1,
    bomb_up_down = 2,
    bomb_4direction = 3,
    missile = 4,
    lightning = 5,
    gift = 6,
    gems = 7,
    fix = 8,
    laser = 9,
    bomb_x = 10,
    locks = 11,
    key = 12,
    saw_up = 13,
    saw_right = 14,
    saw_down = 15,
    saw_left = 16,
};

enum class BUFF_TYPE : int {
    NONE = -1,
    ADD_BALL_1 = 0,
    ADD_BALL_2 = 1,
    LASER_UPDOWN = 2,
    LASER_LEFTRIGHT = 3,
    LASER_CROSS = 4,
    LASER_X = 5,
    RANDOM_90 = 6,
    RANDOM_360 = 7,
    LASER_CIRCLE = 8,
    MOVING_BAR = 9,
    SPLASH_ENERGY = 10,
    ADD_BALL_3 = 11,
    ADD_BALL_4 = 12,
    ADD_BALL_5 = 13,
    GATE_01_ENTER = 14,
    GATE_01_EXIT = 15,
    GATE_02_ENTER = 16,
    GATE_02_EXIT = 17,
    GATE_03_ENTER = 18,
    GATE_03_EXIT = 19,
    MOVE_LEFT_UP = 20,
    MOVE_RIGHT_UP = 21,
    MOVE_RIGHT_DOWN = 22,
    MOVE_LEFT_DOWN = 23,
    SPLASH_BALL = 24,
};

// Balls an extra-ball item adds (ADD_BALL_1..ADD_BALL_5); 0 for every other item.
constexpr int AddBallCount(BUFF_TYPE type) {
    switch (type) {
        case BUFF_TYPE::ADD_BALL_1:
            return 1;
        case BUFF_TYPE::ADD_BALL_2:
            return 2;
        case BUFF_TYPE::ADD_BALL_3:
            return 3;
        case BUFF_TYPE::ADD_BALL_4:
            return 4;
        case BUFF_TYPE::ADD_BALL_5:
            return 5;
        default:
            return 0;
    }
}

// Which record kind a tile is; lets callers ask "brick? extra cell? item?" without dynamic_cast.
enum class TileKind : std::uint8_t {
    NormalBrick,
    BigBrick,
    OpenCloseBrick,
    TransparentBrick,
    UnbreakBrick,
    BombBrick,
    BigExtra,
    Buff,
};

class GameBrickItem;  // brick view
class GameBuffItem;   // field item view
struct TableGameBrick;

struct GameTileData {
    explicit GameTileData(TileKind kind) : m_kind(kind) {}
    virtual ~GameTileData() = default;
    GameTileData(const GameTileData&) = default;
    GameTileData& operator=(const GameTileData&) = default;

    TileKind Kind() const { return m_kind; }
    bool IsBrick() const { return m_kind <= TileKind::BombBrick; }
    bool IsExtra() const { return m_kind == TileKind::BigExtra; }
    bool IsBuff() const { return m_kind == TileKind::Buff; }
    // Large and bomb bricks cover width x height cells.
    bool IsMultiCell() const { return m_kind == TileKind::BigBrick || m_kind == TileKind::BombBrick; }

    // Map cell the record came from (or the cell it was created in).
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Field cell it occupies now.
    std::int32_t posiX = 0;
    std::int32_t posiY = 0;

private:
    TileKind m_kind;
};

struct BaseBrickData : GameTileData {
    using GameTileData::GameTileData;
    static bool Is(TileKind kind) { return kind <= TileKind::BombBrick; }

    // Record of the right kind for one map entry; null for a shape outside 0..8.
    static std::shared_ptr<BaseBrickData> GetBrickData(const TableGameBrick& tableData);
    // Colour that picks the brick's explosion effect.
    static BRICK_COLOR_TYPE GetBrickShapeColor(const BaseBrickData& baseBrickData);

    // Cells covered to the right and up from the bottom-left one (1 x 1 for one-cell kinds).
    virtual int CellWidth() const { return 1; }
    virtual int CellHeight() const { return 1; }
    // Thresholds at which the colour steps on; null for kinds without colour steps.
    virtual const std::array<std::int32_t, 10>* HpRates() const { return nullptr; }

    std::int32_t prevHp = 0;  // hit points at the start of the current turn
    std::int32_t hp = 0;
    // Offset from the anchor of the bottom-left cell to the middle of the whole brick, field units.
    float centerX = 0.0f;
    float centerY = 0.0f;
    BRICK_SHAPE type = BRICK_SHAPE::square;
    BRICK_EVENT_TYPE eventType = BRICK_EVENT_TYPE::NONE;
    engine::Ref<GameBrickItem> brickItem;  // null while not shown
};

// One-cell brick of shape 0..4; the only kind that carries an event.
struct GameNormalBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::NormalBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameNormalBrickData() : BaseBrickData(kKind) {}
    const std::array<std::int32_t, 10>* HpRates() const override { return &hpRateValue; }

    std::int32_t width = 1;
    std::int32_t height = 1;
    BRICK_ROTATION_TYPE rotation = BRICK_ROTATION_TYPE::ROTATION_0;
    BRICK_COLOR_TYPE color = BRICK_COLOR_TYPE::blue;  // current colour
    bool isLock = false;                              // event locks, until the key is hit
    std::array<std::int32_t, 10> hpRateValue{};
};

// Brick of several cells (square shape); its other cells hold GameBigExtraData.
struct GameBigBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::BigBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameBigBrickData() : BaseBrickData(kKind) {}
    int CellWidth() const override { return width; }
    int CellHeight() const override { return height; }
    const std::array<std::int32_t, 10>* HpRates() const override { return &hpRateValue; }

    std::int32_t width = 1;
    std::int32_t height = 1;
    BRICK_COLOR_TYPE color = BRICK_COLOR_TYPE::blue;
    std::array<std::int32_t, 10> hpRateValue{};
};

struct GameOpenCloseBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::OpenCloseBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameOpenCloseBrickData() : BaseBrickData(kKind) {}
    const std::array<std::int32_t, 10>* HpRates() const override { return &hpRateValue; }

    BRICK_COLOR_TYPE color = BRICK_COLOR_TYPE::blue;
    bool isOpen = true;
    std::array<std::int32_t, 10> hpRateValue{};
};

struct GameTransparentBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::TransparentBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameTransparentBrickData() : BaseBrickData(kKind) {}

    bool isTransparent = false;
};

struct GameUnbreakBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::UnbreakBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameUnbreakBrickData() : BaseBrickData(kKind) {}
};

struct GameBombBrickData : BaseBrickData {
    static constexpr TileKind kKind = TileKind::BombBrick;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameBombBrickData() : BaseBrickData(kKind) {}
    int CellWidth() const override { return width; }
    int CellHeight() const override { return height; }

    std::int32_t width = 1;
    std::int32_t height = 1;
};

// Fills each cell of a large or bomb brick other than its bottom-left one.
struct GameBigExtraData : GameTileData {
    static constexpr TileKind kKind = TileKind::BigExtra;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameBigExtraData() : GameTileData(kKind) {}

    std::shared_ptr<BaseBrickData> originBrickData;
};

// One field item.
struct GameBuffData : GameTileData {
    static constexpr TileKind kKind = TileKind::Buff;
    static bool Is(TileKind kind) { return kind == kKind; }
    GameBuffData() : GameTileData(kKind) {}

    BUFF_TYPE type = BUFF_TYPE::NONE;
    bool isCollision = false;  // touched this shot; leaves the field at the turn change
    engine::Ref<GameBuffItem> buffItem;
};

using GameTilePtr = std::shared_ptr<GameTileData>;

// Checked downcast by kind tag: null when the tile is null or of another kind.
template <class T>
std::shared_ptr<T> TileAs(const std::shared_ptr<GameTileData>& tile) {
    if (!tile || !T::Is(tile->Kind())) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(tile);
}
template <class T>
T* TileAs(GameTileData* tile) {
    return tile && T::Is(tile->Kind()) ? static_cast<T*>(tile) : nullptr;
}
template <class T>
const T* TileAs(const GameTileData* tile) {
    return tile && T::Is(tile->Kind()) ? static_cast<const T*>(tile) : nullptr;
}

// The brick a cell belongs to: the brick itself, or the origin of an extra cell; else null.
inline std::shared_ptr<BaseBrickData> TileBrick(const std::shared_ptr<GameTileData>& tile) {
    if (auto extra = TileAs<GameBigExtraData>(tile)) {
        return extra->originBrickData;
    }
    return TileAs<BaseBrickData>(tile);
}

// One map column waiting to enter the field.
struct GameLineTileData {
    std::int32_t current = 0;             // next map row to hand over
    std::vector<GameTilePtr> arrayTiles;  // one cell per map row, null when empty
};

// The visible field [mapX, mapY], indexed (column, row), row 0 at the bottom. Reads outside the
// grid give null and writes outside it are ignored, so blasts at the edge need no checks of their own.
class GameTileGrid {
public:
    GameTileGrid() = default;
    GameTileGrid(int width, int height) { Reset(width, height); }

    // Empties the grid and gives it a new size (negative sizes count as 0).
    void Reset(int width, int height) {
        m_width = width > 0 ? width : 0;
        m_height = height > 0 ? height : 0;
        m_cells.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), nullptr);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    const GameTilePtr& Get(int x, int y) const { return Contains(x, y) ? m_cells[Index(x, y)] : s_empty; }
    bool Set(int x, int y, GameTilePtr tile) {
        if (!Contains(x, y)) {
            return false;
        }
        m_cells[Index(x, y)] = std::move(tile);
        return true;
    }
    void Clear(int x, int y) { Set(x, y, nullptr); }
    bool IsEmpty(int x, int y) const { return Get(x, y) == nullptr; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
    }
    inline static const GameTilePtr s_empty{};
    int m_width = 0;
    int m_height = 0;
    std::vector<GameTilePtr> m_cells;
};
