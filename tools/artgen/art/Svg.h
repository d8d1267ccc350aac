#pragma once

#include "tools/artgen/art/Geometry.h"
#include "tools/artgen/art/Palette.h"

#include <string>
#include <string_view>
#include <vector>

namespace art {

// How a shape is painted. A paint is a colour ("#RRGGBB") or a gradient reference returned by
// Svg::Linear / Svg::Radial; an empty paint means none.
struct Style {
    std::string fill;
    double fillOpacity = 1.0;
    std::string stroke;
    double strokeWidth = 0.0;
    double strokeOpacity = 1.0;
    double opacity = 1.0;
    bool roundJoins = true;  // round caps and joins; false: butt caps, miter joins
    bool evenOdd = false;

    static Style Fill(const std::string& paint, double fillOpacity = 1.0);
    static Style Fill(Rgb colour, double fillOpacity = 1.0);
    static Style Stroke(const std::string& paint, double width, double strokeOpacity = 1.0);
    static Style Stroke(Rgb colour, double width, double strokeOpacity = 1.0);
    Style& WithStroke(Rgb colour, double width, double strokeOpacity = 1.0);
    Style& WithStroke(const std::string& paint, double width, double strokeOpacity = 1.0);
    Style& WithOpacity(double value);
    Style& Butt();
    Style& EvenOdd();
};

struct Stop {
    double offset = 0.0;
    Rgb colour;
    double opacity = 1.0;
};

// Builds one SVG document. Only what the game's rasteriser draws is offered: paths and basic
// shapes, strokes, groups with transforms and opacity, linear and radial gradients in user space
// (the bounding-box form renders flat there). No filters, clips, masks or text: glows and shadows
// are layered shapes and radial gradients, numbers are stroked paths (Glyphs.h).
class Svg {
public:
    Svg(double width, double height);

    double width() const { return m_width; }
    double height() const { return m_height; }

    // Gradients in the current drawing coordinates; the result is a paint for Style.
    std::string Linear(Pt from, Pt to, const std::vector<Stop>& stops);
    std::string Radial(Pt centre, double radius, const std::vector<Stop>& stops);
    // A vertical two-colour gradient from top to bottom.
    std::string Vertical(double top, double bottom, Rgb a, Rgb b);

    void Rect(double x, double y, double w, double h, const Style& style, double radius = 0.0);
    void Circle(Pt centre, double r, const Style& style);
    void Ellipse(Pt centre, double rx, double ry, const Style& style);
    void Line(Pt a, Pt b, const Style& style);
    void Polygon(const std::vector<Pt>& points, const Style& style);
    void Polyline(const std::vector<Pt>& points, const Style& style);
    void Path(std::string_view d, const Style& style);

    // Groups nest; every Push needs a Pop. Transforms use the SVG syntax ("translate(3 4)").
    void Push(std::string_view transform, double opacity = 1.0);
    void Pop();
    // Shorthands for the common transforms.
    void PushTranslate(double x, double y, double scale = 1.0);
    void PushRotate(double degrees, Pt about);

    std::string Text() const;

private:
    std::string Attributes(const Style& style) const;
    std::string NextId();

    double m_width;
    double m_height;
    std::string m_defs;
    std::string m_body;
    int m_nextId = 0;
    int m_depth = 0;
};

}  // namespace art
