#pragma once

#include "art/ArtPaths.h"

#include <charconv>
#include <string>

// Picture paths of the balls, their markers and the aim guide, in one place. The ball icons follow
// the sprite rule "balls/ball_{0:D2}"; the rest are the field pictures the art generator draws.
namespace BallArt {

inline constexpr const char* kBallSplash = ArtPaths::Field::kBallSplash;  // a ball in splash mode
inline constexpr const char* kAimDot = ArtPaths::Field::kAimDot;
inline constexpr const char* kAimDotGolden = ArtPaths::Field::kAimDotGolden;
inline constexpr const char* kAimArrow = ArtPaths::Field::kAimArrow;  // points up
inline constexpr const char* kBounceMarker = ArtPaths::Field::kBounceMarker;
inline constexpr const char* kLaunchMarker = ArtPaths::Field::kLaunchMarker;
inline constexpr const char* kParticle = ArtPaths::Field::kParticle;  // grip particle, arrive light
inline constexpr const char* kWallSide = ArtPaths::Field::kWallSide;
inline constexpr const char* kWallTop = ArtPaths::Field::kWallTop;
inline constexpr const char* kWallFlash = ArtPaths::Field::kWallFlash;

// "balls/ball_{0:D2}" written into `out` without a temporary, so a skin refresh allocates nothing
// once the string has its capacity.
inline void BallIcon(int index, std::string& out) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), index < 0 ? -index : index);
    (void)ec;
    out.assign("balls/ball_");
    if (index < 0) {
        out.push_back('-');
    }
    if (end - digits < 2) {
        out.push_back('0');
    }
    out.append(digits, end);
}

inline std::string BallIcon(int index) {
    std::string out;
    BallIcon(index, out);
    return out;
}

}  // namespace BallArt
