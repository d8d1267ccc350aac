// The in-game popups' pictures (ArtPaths::Popup), in reference-canvas units.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"

namespace art {
namespace {

namespace P = ArtPaths::Popup;

// Nothing is drawn here. The stored lambda holds its own copies of w, h and draw, and each run
// starts from a new Svg, so runs do not affect one another.
void Add(Pictures& out, const char* path, double w, double h, std::function<void(Svg&)> draw) {
    out.push_back({path, [=] {
                       Svg svg(w, h);
                       draw(svg);
                       return svg.Text();
                   }});
}

void CountdownTrack(Svg& svg) {
    // The halo peaks at 0.86 of 116, about 99.8, close to the track's radius of 98, and fades out
    // on both sides.
    svg.Circle({120, 120}, 116,
               Style::Fill(svg.Radial(
                   {120, 120}, 116,
                   {{0.7, palette::kGem, 0.0}, {0.86, palette::kGem, 0.12}, {1.0, palette::kGem, 0.0}})));
    // Covers radii 87 to 109. The disc below ends at 85.5 with its border, so a narrow gap parts
    // them.
    svg.Circle({120, 120}, 98, Style::Stroke(palette::kInk, 22, 0.55));
    svg.Circle({120, 120}, 84,
               Style::Fill(svg.Vertical(36, 204, palette::kPanel.Lighter(0.12), palette::kPanel)));
    svg.Circle({120, 120}, 84, Style::Stroke(palette::kPanelBorder, 3));
}

void CountdownRing(Svg& svg) {
    const std::string paint =
        svg.Linear({120, 12}, {120, 228}, {{0.0, palette::kGem}, {1.0, Rgb::Hex(0x2F8DFF)}});
    // Must keep the centre and radius of the track in CountdownTrack: at 18 wide it covers 89 to
    // 107 and leaves 2 units of track on each side.
    svg.Circle({120, 120}, 98, Style::Stroke(paint, 18));
    svg.Circle({120, 120}, 104, Style::Stroke(palette::kWhite, 2, 0.35));
}

void Tile(Svg& svg) {
    svg.Rect(4, 10, 292, 156, Style::Fill(palette::kInk, 0.45), 28);
    svg.Rect(4, 4, 292, 156,
             Style::Fill(svg.Vertical(4, 160, palette::kPanel.Lighter(0.16), palette::kPanel.Lighter(0.04))),
             28);
    // The 3-unit stroke reaches half a unit past the face's edge and hides the seam with the
    // shadow.
    svg.Rect(5, 5, 290, 154, Style::Stroke(palette::kPanelBorder.Lighter(0.15), 3), 27);
    svg.Rect(24, 11, 252, 4, Style::Fill(palette::kWhite, 0.1), 2);
}

void AdButton(Svg& svg) {
    const Rgb top = Rgb::Hex(0x5BE38B);
    const Rgb bottom = Rgb::Hex(0x21A957);
    // The face ends at y = 86 and this darker base at 94, which gives the button a visible lower
    // side of 8 units.
    svg.Rect(4, 10, 272, 84, Style::Fill(bottom.Darker(0.45)), 30);
    svg.Rect(4, 4, 272, 82, Style::Fill(svg.Vertical(4, 86, top, bottom)), 30);
    svg.Rect(16, 9, 248, 22, Style::Fill(palette::kWhite, 0.22), 11);
    svg.Rect(5, 5, 270, 80, Style::Stroke(top.Lighter(0.35), 2, 0.8), 29);
}

void HelpIcon(Svg& svg) {
    svg.Circle({32, 32}, 24,
               Style::Fill(svg.Vertical(8, 56, Rgb::Hex(0x6A5AE0).Lighter(0.2), Rgb::Hex(0x6A5AE0)))
                   .WithStroke(palette::kInk, 3, 0.45));
    svg.Path("M24 25C24 19 28 16 32 16C37 16 41 19 41 24C41 30 33 31 33 37L33 39",
             Style::Stroke(palette::kWhite, 5.5));
    // The hook's path stops at y = 39 and the dot begins at 43.5; keep them apart or the mark
    // closes up.
    svg.Circle({33, 47}, 3.5, Style::Fill(palette::kWhite));
}

void FocusCover(Svg& svg) {
    svg.Rect(2, 2, 124, 124, Style::Fill(palette::kInk, 0.72), 26);
    svg.Rect(3, 3, 122, 122, Style::Stroke(palette::kPanelBorder, 2, 0.6), 25);
}

void FocusRing(Svg& svg) {
    // The glow is strongest at 0.78 of 98, about 76.4, so it lies around the white ring of radius
    // 76. Change the two together.
    svg.Circle({100, 100}, 98,
               Style::Fill(svg.Radial(
                   {100, 100}, 98,
                   {{0.55, palette::kGem, 0.0}, {0.78, palette::kGem, 0.45}, {1.0, palette::kGem, 0.0}})));
    svg.Circle({100, 100}, 76, Style::Stroke(palette::kWhite, 4, 0.9));
}

}  // namespace

void AddPopups(Pictures& out) {
    Add(out, P::kCountdownTrack, 240, 240, CountdownTrack);
    Add(out, P::kCountdownRing, 240, 240, CountdownRing);
    Add(out, P::kTile, 300, 170, Tile);
    Add(out, P::kButtonAd, 280, 96, AdButton);
    Add(out, P::kIconHelp, 64, 64, HelpIcon);
    Add(out, P::kFocusCover, 128, 128, FocusCover);
    Add(out, P::kFocusRing, 200, 200, FocusRing);
}

}  // namespace art
