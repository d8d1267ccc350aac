#pragma once

// What the balls take from the ball chosen in the shop: its icon, its radius and its bonus balls.
struct BallSkin {
    int index = 0;
    float radius = 13.0f;  // ball-sprite units: the collider is radius / 100, the sprites radius * 0.02
    int addBallCount = 0;

    // The selected ball; without one (no table loaded, broken save) a medium ball of skin 0, logged once.
    static BallSkin Selected();
};
