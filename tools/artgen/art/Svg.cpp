/*
 * Builds an SVG document as text, one element at a time. The shape and group methods append markup
 * to m_body, while the gradient methods append to m_defs and return a "url(#gN)" string that goes
 * into a Style as its paint. Attributes turns a Style into XML attributes at the moment a shape is
 * written, so a gradient must be made before the shape that uses it, and later changes to the
 * Style have no effect. Text puts the header, the definitions and the body together and closes
 * groups still open.
 */
#include "tools/artgen/art/Svg.h"

#include <algorithm>
#include <cstdio>

namespace art {

// Leaves the stroke empty with width 0, so Attributes writes no stroke at all until WithStroke
// adds one.
Style Style::Fill(const std::string& paint, double fillOpacity) {
    Style s;
    s.fill = paint;
    s.fillOpacity = fillOpacity;
    return s;
}

Style Style::Fill(Rgb colour, double fillOpacity) {
    return Fill(colour.Text(), fillOpacity);
}

// Leaves the fill empty, which Attributes writes as "none", so a closed path gets just its
// outline.
Style Style::Stroke(const std::string& paint, double width, double strokeOpacity) {
    Style s;
    s.stroke = paint;
    s.strokeWidth = width;
    s.strokeOpacity = strokeOpacity;
    return s;
}

Style Style::Stroke(Rgb colour, double width, double strokeOpacity) {
    return Stroke(colour.Text(), width, strokeOpacity);
}

Style& Style::WithStroke(Rgb colour, double width, double opacityValue) {
    return WithStroke(colour.Text(), width, opacityValue);
}

// Replaces paint, width and stroke opacity together but keeps the fill and the overall opacity.
// Returning the same object lets calls be chained.
Style& Style::WithStroke(const std::string& paint, double width, double opacityValue) {
    stroke = paint;
    strokeWidth = width;
    strokeOpacity = opacityValue;
    return *this;
}

Style& Style::WithOpacity(double value) {
    opacity = value;
    return *this;
}

Style& Style::Butt() {
    roundJoins = false;
    return *this;
}

Style& Style::EvenOdd() {
    evenOdd = true;
    return *this;
}

Svg::Svg(double width, double height) : m_width(width), m_height(height) {}

// The counter belongs to one Svg, so ids (g0, g1, ...) are unique within a document but repeat
// between documents.
std::string Svg::NextId() {
    return "g" + std::to_string(m_nextId++);
}

namespace {

std::string Stops(const std::vector<Stop>& stops) {
    std::string out;
    for (const Stop& s : stops) {
        // SVG offsets run from 0 to 1, so 1.3 is written as 1.
        out += "<stop offset=\"" + Num(std::clamp(s.offset, 0.0, 1.0)) + "\" stop-color=\"" +
               s.colour.Text() + "\"";
        if (s.opacity < 1.0) {
            out += " stop-opacity=\"" + Num(std::max(0.0, s.opacity)) + "\"";
        }
        out += "/>";
    }
    return out;
}

}  // namespace

std::string Svg::Linear(Pt from, Pt to, const std::vector<Stop>& stops) {
    const std::string id = NextId();
    // With userSpaceOnUse the coordinates are read in the system of the shape that uses the paint,
    // so inside a pushed group the gradient moves and scales with that group.
    m_defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(from.x) +
              "\" y1=\"" + Num(from.y) + "\" x2=\"" + Num(to.x) + "\" y2=\"" + Num(to.y) + "\">" +
              Stops(stops) + "</linearGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::Radial(Pt centre, double radius, const std::vector<Stop>& stops) {
    const std::string id = NextId();
    // SVG does not allow a negative r, so a radius of 0 or less is raised to 0.01.
    m_defs += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Num(centre.x) +
              "\" cy=\"" + Num(centre.y) + "\" r=\"" + Num(std::max(radius, 0.01)) + "\">" + Stops(stops) +
              "</radialGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::Vertical(double top, double bottom, Rgb a, Rgb b) {
    // Both ends have x = 0, so the colour depends on y alone and the paint suits a shape at any x.
    return Linear({0, top}, {0, bottom}, {{0, a}, {1, b}});
}

// Each attribute starts with a space, so the result can follow the last quote of the shape's own
// attributes directly.
std::string Svg::Attributes(const Style& s) const {
    std::string out;
    // The rasteriser ignores fill-opacity and stroke-opacity on gradient paints; those fold into
    // the shape's opacity instead (which then dims a plain stroke on the same shape too).
    const bool fillGradient = s.fill.rfind("url(", 0) == 0;
    const bool strokeGradient = s.stroke.rfind("url(", 0) == 0 && s.strokeWidth > 0.0;
    double opacity = s.opacity;
    // The fill is written even when empty, because SVG paints a shape without a fill attribute
    // black.
    out += " fill=\"" + (s.fill.empty() ? std::string("none") : s.fill) + "\"";
    if (!s.fill.empty() && s.fillOpacity < 1.0) {
        if (fillGradient) {
            // An opacity of 0.8 with a gradient fill at 0.5 gives 0.4 for the whole shape; a
            // gradient stroke at 0.5 as well would bring it to 0.2.
            opacity *= s.fillOpacity;
        } else {
            out += " fill-opacity=\"" + Num(std::max(0.0, s.fillOpacity)) + "\"";
        }
    }
    if (s.evenOdd) {
        out += " fill-rule=\"evenodd\"";
    }
    if (!s.stroke.empty() && s.strokeWidth > 0.0) {
        out += " stroke=\"" + s.stroke + "\" stroke-width=\"" + Num(s.strokeWidth) + "\"";
        if (s.strokeOpacity < 1.0) {
            if (strokeGradient) {
                opacity *= s.strokeOpacity;
            } else {
                out += " stroke-opacity=\"" + Num(std::max(0.0, s.strokeOpacity)) + "\"";
            }
        }
        out += s.roundJoins ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                            : " stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
    }
    if (opacity < 1.0) {
        out += " opacity=\"" + Num(std::max(0.0, opacity)) + "\"";
    }
    return out;
}

void Svg::Rect(double x, double y, double w, double h, const Style& style, double radius) {
    m_body +=
        "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\"";
    if (radius > 0.0) {
        m_body += " rx=\"" + Num(radius) + "\" ry=\"" + Num(radius) + "\"";
    }
    m_body += Attributes(style) + "/>\n";
}

void Svg::Circle(Pt c, double r, const Style& style) {
    m_body += "<circle cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" r=\"" + Num(r) + "\"" +
              Attributes(style) + "/>\n";
}

void Svg::Ellipse(Pt c, double rx, double ry, const Style& style) {
    m_body += "<ellipse cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" rx=\"" + Num(rx) + "\" ry=\"" +
              Num(ry) + "\"" + Attributes(style) + "/>\n";
}

void Svg::Line(Pt a, Pt b, const Style& style) {
    m_body += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
              Num(b.y) + "\"" + Attributes(style) + "/>\n";
}

namespace {

std::string Points(const std::vector<Pt>& points) {
    std::string out;
    for (const Pt& p : points) {
        // The separator depends on text already being there: two points give "1,2 3,4" with no
        // space at either end.
        if (!out.empty()) {
            out += ' ';
        }
        out += Num(p.x) + "," + Num(p.y);
    }
    return out;
}

}  // namespace

void Svg::Polygon(const std::vector<Pt>& points, const Style& style) {
    m_body += "<polygon points=\"" + Points(points) + "\"" + Attributes(style) + "/>\n";
}

void Svg::Polyline(const std::vector<Pt>& points, const Style& style) {
    m_body += "<polyline points=\"" + Points(points) + "\"" + Attributes(style) + "/>\n";
}

void Svg::Path(std::string_view d, const Style& style) {
    // A path without data would draw nothing, so no element is written.
    if (d.empty()) {
        return;
    }
    m_body += "<path d=\"" + std::string(d) + "\"" + Attributes(style) + "/>\n";
}

void Svg::Push(std::string_view transform, double opacity) {
    // The group is opened even without transform or opacity, so that the matching Pop has
    // something to close.
    m_body += "<g";
    if (!transform.empty()) {
        m_body += " transform=\"" + std::string(transform) + "\"";
    }
    if (opacity < 1.0) {
        m_body += " opacity=\"" + Num(std::max(0.0, opacity)) + "\"";
    }
    m_body += ">\n";
    ++m_depth;
}

void Svg::Pop() {
    // A Pop without an open group is ignored, as a stray closing tag would make the XML invalid.
    if (m_depth > 0) {
        m_body += "</g>\n";
        --m_depth;
    }
}

void Svg::PushTranslate(double x, double y, double scale) {
    // SVG applies the rightmost transform first, so points are scaled and then moved: translate(10
    // 20) scale(2) takes (3, 4) to (16, 28).
    std::string t = "translate(" + Num(x) + " " + Num(y) + ")";
    if (scale != 1.0) {
        t += " scale(" + Num(scale) + ")";
    }
    Push(t);
}

void Svg::PushRotate(double degrees, Pt about) {
    Push("rotate(" + Num(degrees) + " " + Num(about.x) + " " + Num(about.y) + ")");
}

std::string Svg::Text() const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(m_width) + "\" height=\"" +
                      Num(m_height) + "\" viewBox=\"0 0 " + Num(m_width) + " " + Num(m_height) + "\">\n";
    if (!m_defs.empty()) {
        out += "<defs>\n" + m_defs + "</defs>\n";
    }
    out += m_body;
    // Closes open groups in the returned copy alone. m_depth and m_body stay as they are, so
    // drawing can go on after a call to Text.
    for (int i = 0; i < m_depth; ++i) {
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace art
