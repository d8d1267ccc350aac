// The long game's screens (ArtPaths::Meta): pads, markers and badges of the shop, the level list,
// the pass, the background list and the language list, in reference-canvas units.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Palette.h"

namespace art {
namespace {

namespace M = ArtPaths::Meta;

// A raised rounded pad: a shadow, a vertical gradient, a light top line and a rim.
void Pad(Svg& svg, double w, double h, double r, Rgb top, Rgb bottom, Rgb rim, double rimWidth = 3) {
    svg.Rect(3, 8, w - 6, h - 10, Style::Fill(palette::kInk, 0.5), r);
    svg.Rect(3, 3, w - 6, h - 10, Style::Fill(svg.Vertical(3, h - 7, top, bottom)), r);
    // A stroke is centred on its path, so the rect is inset by half the rim width and its radius
    // cut by the same amount. That keeps the rim's outer edge on the face's edge: for w = 200 and
    // rimWidth = 5 the path runs from 5.5 to 194.5 and the stroke from 3 to 197.
    svg.Rect(3 + rimWidth * 0.5, 3 + rimWidth * 0.5, w - 6 - rimWidth, h - 10 - rimWidth,
             Style::Stroke(rim, rimWidth), r - rimWidth * 0.5);
    // Starts and ends r units in, so the line stays on the straight part of the top edge and clear
    // of the rounded corners.
    svg.Rect(r, 7, w - 2 * r, 4, Style::Fill(palette::kWhite, 0.14), 2);
}

const Rgb kDeep = Rgb::Hex(0x2E336A);
const Rgb kDeeper = Rgb::Hex(0x1E2248);
// Same value as palette::kStar but held separately, so a change to one does not reach the other.
const Rgb kMetaGold = Rgb::Hex(0xFFD84A);
const Rgb kMint = Rgb::Hex(0x48E0C8);

void BallPad(Svg& svg) {
    Pad(svg, 200, 240, 30, kDeep.Lighter(0.08), kDeeper, palette::kPanelBorder.Lighter(0.2));
    // The glow sits above the middle of the pad: it ends at y = 156, which leaves 77 units of
    // plain face below. Its opacity falls to 0 exactly at the circle's radius, so no edge shows;
    // change both radii together.
    svg.Circle({100, 92}, 64,
               Style::Fill(svg.Radial({100, 92}, 64, {{0, palette::kWhite, 0.10}, {1, palette::kWhite, 0}})));
}

void BallPadSelected(Svg& svg) {
    // Same size and corners as BallPad, so the two can be swapped in place; only the colours, the
    // rim width and the glow differ.
    Pad(svg, 200, 240, 30, Rgb::Hex(0x3A3F86), Rgb::Hex(0x262A60), kMetaGold, 5);
    svg.Circle({100, 92}, 70,
               Style::Fill(svg.Radial({100, 92}, 70, {{0, kMetaGold, 0.35}, {1, kMetaGold, 0}})));
}

// Both states reach 10 units from the centre: the lit dot is a plain circle of 10, the empty one a
// circle of 9 plus half of its 2-unit stroke. Keep that sum, or the dot changes size when it is
// switched.
void SizeDot(Svg& svg, bool lit) {
    if (lit) {
        svg.Circle({12, 12}, 10, Style::Fill(svg.Vertical(2, 22, kMint.Lighter(0.3), kMint)));
        svg.Circle({9, 9}, 3, Style::Fill(palette::kWhite, 0.6));
    } else {
        svg.Circle({12, 12}, 9, Style::Fill(palette::kInk, 0.6).WithStroke(palette::kPanelBorder, 2));
    }
}

void RowPad(Svg& svg, bool locked) {
    if (locked) {
        Pad(svg, 640, 120, 26, Rgb::Hex(0x232647), Rgb::Hex(0x1A1C38), Rgb::Hex(0x30355F));
    } else {
        Pad(svg, 640, 120, 26, kDeep.Lighter(0.1), kDeep, palette::kPanelBorder.Lighter(0.25));
    }
}

void RewardPad(Svg& svg, Rgb top, Rgb bottom, Rgb rim) {
    Pad(svg, 200, 100, 24, top, bottom, rim);
}

void HardMarker(Svg& svg) {
    svg.Circle({28, 30}, 25, Style::Fill(palette::kInk, 0.5));
    // The gradient runs from 3 to 51, which is the disc's own top and bottom (27 - 24 and 27 +
    // 24), so both end colours are reached.
    svg.Circle({28, 27}, 24,
               Style::Fill(svg.Vertical(3, 51, Rgb::Hex(0xFF7A7F), Rgb::Hex(0xD82A3A)))
                   .WithStroke(Rgb::Hex(0xFFC2C5), 2.5));
    // A small skull: round head, jaw, two eyes.
    svg.Circle({28, 24}, 12, Style::Fill(palette::kWhite));
    // The jaw overlaps the head and reaches 2 units below it. Head and jaw are both plain white
    // without a stroke, so they merge into one shape.
    svg.Rect(21, 29, 14, 9, Style::Fill(palette::kWhite), 3);
    svg.Circle({23.5, 24}, 3.6, Style::Fill(Rgb::Hex(0xB81F2E)));
    svg.Circle({32.5, 24}, 3.6, Style::Fill(Rgb::Hex(0xB81F2E)));
    // The two gaps between the teeth lie evenly about x = 28 and end at the jaw's lower edge, y =
    // 38. They come after the white shapes, since they are painted over them.
    svg.Rect(25, 33, 1.8, 5, Style::Fill(Rgb::Hex(0xB81F2E)));
    svg.Rect(29.2, 33, 1.8, 5, Style::Fill(Rgb::Hex(0xB81F2E)));
}

void ClearedMarker(Svg& svg) {
    svg.Circle({22, 23}, 20, Style::Fill(palette::kInk, 0.45));
    svg.Circle({22, 21}, 19,
               Style::Fill(svg.Vertical(2, 40, Rgb::Hex(0x7CFF9B), Rgb::Hex(0x22A257)))
                   .WithStroke(palette::kWhite, 2.5, 0.85));
    // Drawn last so that the tick lies on top of the disc.
    svg.Polyline({{12, 21}, {19, 28}, {32, 14}}, Style::Stroke(palette::kWhite, 5));
}

void StarHolder(Svg& svg) {
    // A radius of half the height, 17 of 34, makes the ends full half circles. The outline below
    // is inset by 1, half its stroke, and its radius shrinks by 1 as well.
    svg.Rect(2, 4, 116, 34, Style::Fill(palette::kInk, 0.55), 17);
    svg.Rect(3, 5, 114, 32, Style::Stroke(palette::kPanelBorder, 2, 0.9), 16);
}

void PathDot(Svg& svg) {
    svg.Circle({10, 10}, 8, Style::Fill(palette::kPanelBorder.Lighter(0.35), 0.9));
    svg.Circle({10, 10}, 4, Style::Fill(palette::kWhite, 0.35));
}

void MetaShine(Svg& svg) {
    // The band leans 24 units to the right over its height of 200. The gradient does not follow
    // the lean: it runs straight across from x = 0 to 60 and is strongest at x = 30.
    svg.Polygon({{24, 0}, {60, 0}, {36, 200}, {0, 200}},
                Style::Fill(svg.Linear(
                    {0, 0}, {60, 0},
                    {{0, palette::kWhite, 0}, {0.5, palette::kWhite, 0.45}, {1, palette::kWhite, 0}})));
}

// Both states share size and corner radius, so only the colours change with the selection.
void LanguagePad(Svg& svg, bool selected) {
    if (selected) {
        Pad(svg, 300, 100, 26, Rgb::Hex(0xFFC558), Rgb::Hex(0xFF9A2A), Rgb::Hex(0xFFE2A0), 3);
    } else {
        Pad(svg, 300, 100, 26, kDeep.Lighter(0.1), kDeep, palette::kPanelBorder.Lighter(0.25));
    }
}

void ThumbFrame(Svg& svg, bool selected) {
    const Rgb rim = selected ? kMetaGold : palette::kPanelBorder.Lighter(0.3);
    svg.Rect(4, 10, 292, 426, Style::Fill(palette::kInk, 0.5), 26);
    svg.Rect(4, 4, 292, 426, Style::Fill(svg.Vertical(4, 430, kDeep, kDeeper)), 26);
    // One path serves both rim widths. At 3 the stroke covers 5 to 8 from the left, at 6 it covers
    // 3.5 to 9.5, so the thicker rim grows both outwards and inwards.
    svg.Rect(6.5, 6.5, 287, 421, Style::Stroke(rim, selected ? 6 : 3), 24);
    if (selected) {
        // A faint outer line around the rim, at 1 to 3 units from the picture's edge; the rim
        // begins at 3.5, so the two do not overlap.
        svg.Rect(2, 2, 296, 430, Style::Stroke(kMetaGold, 2, 0.35), 28);
    }
}

void NamePad(Svg& svg) {
    // The shadow has the same shape as the face, moved down 4 units, so just a thin crescent of it
    // stays visible.
    svg.Rect(2, 6, 256, 48, Style::Fill(palette::kInk, 0.5), 24);
    svg.Rect(2, 2, 256, 48, Style::Fill(svg.Vertical(2, 50, Rgb::Hex(0x4A52A0), Rgb::Hex(0x343A7A))), 24);
    svg.Rect(3.5, 3.5, 253, 45, Style::Stroke(palette::kWhite, 1.5, 0.25), 22.5);
}

void GemPill(Svg& svg) {
    svg.Rect(2, 6, 236, 56, Style::Fill(palette::kInk, 0.6), 28);
    svg.Rect(2, 2, 236, 56, Style::Fill(svg.Vertical(2, 58, Rgb::Hex(0x1A1D3C), Rgb::Hex(0x111329))), 28);
    svg.Rect(3.5, 3.5, 233, 53, Style::Stroke(palette::kGem, 2, 0.55), 26.5);
}

void ItemPad(Svg& svg) {
    Pad(svg, 280, 300, 30, kDeep.Lighter(0.1), kDeeper, palette::kPanelBorder.Lighter(0.25));
    // Ends at y = 184 while the face goes on to 293, so the lower part of the pad stays free of
    // the glow.
    svg.Circle({140, 104}, 80,
               Style::Fill(svg.Radial({140, 104}, 80, {{0, palette::kGem, 0.18}, {1, palette::kGem, 0}})));
}

void PriceButton(Svg& svg) {
    const Rgb top = Rgb::Hex(0x5BE38B);
    const Rgb bottom = Rgb::Hex(0x21A957);
    // An opaque, darker shade of the button's own green in place of the usual ink shadow. It
    // reaches y = 78 and the face stops at 70, so the 8 units left look like the button's
    // thickness.
    svg.Rect(4, 10, 212, 68, Style::Fill(bottom.Darker(0.45)), 28);
    svg.Rect(4, 4, 212, 66, Style::Fill(svg.Vertical(4, 70, top, bottom)), 28);
    svg.Rect(16, 9, 188, 18, Style::Fill(palette::kWhite, 0.22), 9);
}

void PremiumBadge(Svg& svg) {
    svg.Circle({32, 34}, 28, Style::Fill(palette::kInk, 0.45));
    svg.Circle({32, 31}, 27,
               Style::Fill(svg.Vertical(4, 58, Rgb::Hex(0xFFE27A), Rgb::Hex(0xF2A900)))
                   .WithStroke(Rgb::Hex(0xFFF2C0), 2));
    svg.Polygon({{16, 40}, {14, 22}, {24, 30}, {32, 17}, {40, 30}, {50, 22}, {48, 40}},
                Style::Fill(palette::kWhite).WithStroke(Rgb::Hex(0xB87400), 1.5));
    // The band closes the crown just under its points' base line, y = 40.
    svg.Rect(16, 41, 32, 5, Style::Fill(palette::kWhite), 2);
}

void TrackHeader(Svg& svg, Rgb top, Rgb bottom) {
    svg.Rect(2, 6, 196, 48, Style::Fill(palette::kInk, 0.5), 24);
    svg.Rect(2, 2, 196, 48, Style::Fill(svg.Vertical(2, 50, top, bottom)), 24);
}

}  // namespace

// The width and height of each call are the canvas that the draw function's fixed numbers were
// laid out for, and nothing here scales them. ThumbFrame's shadow, for one, reaches y = 436 of
// 440, so a smaller height would cut it. Change a size here and in the drawing together.
void AddMeta(Pictures& out) {
    AddSvgPicture(out, M::kBallPad, 200, 240, BallPad);
    AddSvgPicture(out, M::kBallPadSelected, 200, 240, BallPadSelected);
    AddSvgPicture(out, M::kSizeDot, 24, 24, [](Svg& s) { SizeDot(s, true); });
    AddSvgPicture(out, M::kSizeDotEmpty, 24, 24, [](Svg& s) { SizeDot(s, false); });
    AddSvgPicture(out, M::kRowPad, 640, 120, [](Svg& s) { RowPad(s, false); });
    AddSvgPicture(out, M::kRowPadLocked, 640, 120, [](Svg& s) { RowPad(s, true); });
    AddSvgPicture(out, M::kRewardPad, 200, 100,
                  [](Svg& s) { RewardPad(s, Rgb::Hex(0x3D74E8), Rgb::Hex(0x2A4FB8), Rgb::Hex(0x8FB6FF)); });
    // The rim repeats kMetaGold's value as a literal, so it has to be changed by hand if that
    // constant changes.
    AddSvgPicture(out, M::kRewardPadPremium, 200, 100,
                  [](Svg& s) { RewardPad(s, Rgb::Hex(0xA06BFF), Rgb::Hex(0x6C3CD8), Rgb::Hex(0xFFD84A)); });
    AddSvgPicture(out, M::kRewardPadCollected, 200, 100,
                  [](Svg& s) { RewardPad(s, Rgb::Hex(0x34385E), Rgb::Hex(0x272A4A), Rgb::Hex(0x4A4F7A)); });
    AddSvgPicture(out, M::kHardMarker, 56, 56, HardMarker);
    AddSvgPicture(out, M::kClearedMarker, 44, 44, ClearedMarker);
    AddSvgPicture(out, M::kStarHolder, 120, 40, StarHolder);
    AddSvgPicture(out, M::kPathDot, 20, 20, PathDot);
    AddSvgPicture(out, M::kShine, 60, 200, MetaShine);
    AddSvgPicture(out, M::kLanguagePad, 300, 100, [](Svg& s) { LanguagePad(s, false); });
    AddSvgPicture(out, M::kLanguagePadSelected, 300, 100, [](Svg& s) { LanguagePad(s, true); });
    AddSvgPicture(out, M::kThumbFrame, 300, 440, [](Svg& s) { ThumbFrame(s, false); });
    AddSvgPicture(out, M::kThumbFrameSelected, 300, 440, [](Svg& s) { ThumbFrame(s, true); });
    AddSvgPicture(out, M::kNamePad, 260, 56, NamePad);
    AddSvgPicture(out, M::kGemPill, 240, 64, GemPill);
    AddSvgPicture(out, M::kItemPad, 280, 300, ItemPad);
    AddSvgPicture(out, M::kPriceButton, 220, 80, PriceButton);
    AddSvgPicture(out, M::kPremiumBadge, 64, 64, PremiumBadge);
    AddSvgPicture(out, M::kLevelPadLocked, 120, 120, [](Svg& s) {
        Pad(s, 120, 120, 26, Rgb::Hex(0x4A4E72), Rgb::Hex(0x363A5C), Rgb::Hex(0x5D628C));
    });
    AddSvgPicture(out, M::kTrackHeader, 200, 56,
                  [](Svg& s) { TrackHeader(s, Rgb::Hex(0x4A52A0), Rgb::Hex(0x343A7A)); });
}

}  // namespace art
