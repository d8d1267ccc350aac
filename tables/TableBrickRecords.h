#pragma once

#include <string>

// Rows of the brick data tables "brick", "brickShape" and "brickHpPosi".

// One row per brick shape.
struct TableBrick {
    int index = 0;  // the BRICK_SHAPE value the row describes
    std::string name;
    bool breachable = false;
    bool movedown = false;
    bool color_exchange = false;
    bool rotation = false;  // true: four rotated outlines in brickShape, else one
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("name", name);
        v("breachable", breachable);
        v("movedown", movedown);
        v("color_exchange", color_exchange);
        v("rotation", rotation);
    }
};

// One outline point of a (shape, rotation), relative to the middle of the cell.
struct TableBrickShape {
    int type = 0;
    int rotation = 0;
    float x = 0.0f;
    float y = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("type", type);
        v("rotation", rotation);
        v("x", x);
        v("y", y);
    }
};

// Where the hit-point number of a (shape, rotation) is drawn.
struct TableBrickHpPosi {
    int type = 0;
    int rotation = 0;
    float x = 0.0f;
    float y = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("type", type);
        v("rotation", rotation);
        v("x", x);
        v("y", y);
    }
};
