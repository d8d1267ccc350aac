#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Rgb Hex(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v)};
    }
    std::string Text() const;  // "#RRGGBB"
    // t = 0 gives this colour, 1 gives `o`.
    Rgb Mix(Rgb o, double t) const;
    Rgb Lighter(double t) const;  // towards white
    Rgb Darker(double t) const;   // towards black
    // Perceived brightness 0..255 (the weights a greyscale screen uses).
    double Luma() const;
    constexpr bool operator==(const Rgb&) const = default;
};

// The game's own palette. Brick colours follow BRICK_COLOR_TYPE; bricks step through them as they
// lose hit points, so each entry alternates brightness with its neighbours (greyscale included).
struct BrickColour {
    Rgb top;
    Rgb bottom;
    Rgb mid() const { return top.Mix(bottom, 0.5); }
};

namespace palette {

inline constexpr Rgb kFieldTop = Rgb::Hex(0x14162B);
inline constexpr Rgb kFieldBottom = Rgb::Hex(0x1D2142);
inline constexpr Rgb kWall = Rgb::Hex(0x2C3160);
inline constexpr Rgb kWallEdge = Rgb::Hex(0x4A52A0);
inline constexpr Rgb kWallFlash = Rgb::Hex(0x8C96FF);
inline constexpr Rgb kInk = Rgb::Hex(0x0E1022);  // darkest outline / shadow colour
inline constexpr Rgb kWhite = Rgb::Hex(0xFFFFFF);
inline constexpr Rgb kGem = Rgb::Hex(0x3DF0FF);
inline constexpr Rgb kStar = Rgb::Hex(0xFFD84A);
inline constexpr Rgb kDanger = Rgb::Hex(0xFF4D5E);
inline constexpr Rgb kPositive = Rgb::Hex(0x7CFF9B);
inline constexpr Rgb kPanel = Rgb::Hex(0x242850);
inline constexpr Rgb kPanelBorder = Rgb::Hex(0x3A4080);
inline constexpr Rgb kButtonTop = Rgb::Hex(0xFFB23F);
inline constexpr Rgb kButtonBottom = Rgb::Hex(0xFF8A1F);
inline constexpr Rgb kButtonText = Rgb::Hex(0x3A1E05);
inline constexpr Rgb kLaser = Rgb::Hex(0xFF4D7A);
inline constexpr Rgb kSplash = Rgb::Hex(0x3DF0FF);
inline constexpr Rgb kSteel = Rgb::Hex(0x6B7194);

// Gate pairs 1..3 share a colour between entry and exit.
inline constexpr std::array<Rgb, 3> kGates = {Rgb::Hex(0xB07CFF), Rgb::Hex(0x3DF0FF), Rgb::Hex(0xFFB23F)};

// blue, green, lightgreen, mint, orange, pink, purple, red, yellow.
inline constexpr std::array<BrickColour, 9> kBricks = {{
    {Rgb::Hex(0x5283FF), Rgb::Hex(0x2B4FCF)},
    {Rgb::Hex(0x4ADB82), Rgb::Hex(0x1FA455)},
    {Rgb::Hex(0xB6EE64), Rgb::Hex(0x7BC634)},
    {Rgb::Hex(0x3FD3C2), Rgb::Hex(0x13988A)},
    {Rgb::Hex(0xFFBC5E), Rgb::Hex(0xF5861E)},
    {Rgb::Hex(0xFF6FB0), Rgb::Hex(0xD9357F)},
    {Rgb::Hex(0x8E62F8), Rgb::Hex(0x5A30CC)},
    {Rgb::Hex(0xFF7A6E), Rgb::Hex(0xE8403C)},
    {Rgb::Hex(0xFFE05A), Rgb::Hex(0xF4B400)},
}};

}  // namespace palette
}  // namespace art
