#pragma once

// Game-wide tuning constants.
struct ConstData {
    static constexpr int levelCount = 1000;
    static constexpr int baseBallCount = 50;

    // Field geometry, in field units: picture size, collision size, cell pitch.
    static constexpr float brickImgSize = 0.63f;
    static constexpr float brickAreaSize = 0.64f;
    static constexpr float blockGap = 0.65f;

    // Star thresholds in percent of the one-turn score of the whole field.
    static constexpr float twoStarScoreRate = 5.0f;
    static constexpr float threeStarScoreRate = 10.0f;

    static constexpr int adsGemCount = 50;
    static constexpr int passFreeGem = 10;
    static constexpr int passPayGem = 100;
    static constexpr int lvBonusGem = 20;
    static constexpr int splashEnergyMaxCount = 5;

    static constexpr float ballSmallRadius = 12.0f;
    static constexpr float ballMediumRadius = 13.0f;
    static constexpr float ballLargeRadius = 14.0f;
};
