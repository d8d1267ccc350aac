#pragma once

#include "ingame/FieldRecords.h"

#include <array>

// Where the arms of a blast or laser beam reach: from a brick's cell to the field's edges along
// its lines. Lengths are field units (cells × 0.65), each measured from the cell's middle with half
// a cell added, so a beam ends on the far edge of the last cell. Arm directions are angles in the
// beam object's own space, turned by `angle` in the field: 0 is +x, 90 is +y.
struct BeamArms {
    struct Arm {
        float localAngle = 0.0f;  // degrees
        float length = 0.0f;      // field units
    };
    float angle = 0.0f;  // degrees, turn of the whole beam object
    int count = 0;
    std::array<Arm, 4> arms{};

    // Length of the arm that points along `fieldAngle` (degrees, after the object's turn); -1 if none.
    float LengthToward(float fieldAngle) const;
};

class EffectArms {
public:
    static constexpr float kCell = 0.65f;

    // Line blast: left-right turned 0°, every other line (up-down) turned 90°.
    static BeamArms BoomLine(BRICK_EVENT_TYPE eventType, int x, int y, int mapX, int mapY);
    // Cross blast: straight (isCross) turned 0°, diagonal turned −45°.
    static BeamArms BoomCross(bool isCross, int x, int y, int mapX, int mapY);
    // Laser beam of a laser item type; a type that is not a beam laser gives no arms.
    static BeamArms Laser(BUFF_TYPE type, int x, int y, int mapX, int mapY);

    // Diagonal reach in cells (0.5 added to both cell differences) to the far end of each diagonal
    // inside the field; rows count up to mapY, as the straight up arm does.
    static float UpRight(int x, int y, int mapX, int mapY);
    static float UpLeft(int x, int y, int mapX, int mapY);
    static float DownRight(int x, int y, int mapX, int mapY);
    static float DownLeft(int x, int y, int mapX, int mapY);
};
