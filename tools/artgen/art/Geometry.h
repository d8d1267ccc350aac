#pragma once

#include <string>
#include <vector>

namespace art {

// A point in picture units (x right, y down, as SVG draws).
struct Pt {
    double x = 0.0;
    double y = 0.0;

    Pt operator+(Pt o) const { return {x + o.x, y + o.y}; }
    Pt operator-(Pt o) const { return {x - o.x, y - o.y}; }
    Pt operator*(double k) const { return {x * k, y * k}; }
};

inline constexpr double kPi = 3.14159265358979323846;

// A number as SVG text: at most two decimals, no trailing zeros, '.' whatever the locale.
std::string Num(double v);

double Length(Pt v);
Pt Normalised(Pt v);
Pt Lerp(Pt a, Pt b, double t);
// Point on a circle; 0 degrees points right, angles grow clockwise on screen.
Pt Polar(Pt centre, double radius, double degrees);
Pt Rotated(Pt p, Pt about, double degrees);

// Closed path text through the points.
std::string PolyPath(const std::vector<Pt>& points);
// Closed path with every corner rounded by a quadratic curve; the radius shrinks on short edges.
std::string RoundedPath(const std::vector<Pt>& points, double radius);
// A convex polygon moved inward (negative: outward) by `d` along each edge's normal.
std::vector<Pt> Inset(const std::vector<Pt>& convex, double d);
// A regular polygon of n corners, the first straight up from the centre.
std::vector<Pt> RegularPolygon(Pt centre, double radius, int n, double startDegrees = -90.0);
// A star of n points alternating between the outer and inner radius, the first point up.
std::vector<Pt> Star(Pt centre, double outer, double inner, int n);
// Circle as a path (two arcs), for paths that combine shapes.
std::string CirclePath(Pt centre, double r, bool clockwise = true);
// The part of a circle between two horizontal lines y0 < y1 (used for striped balls).
std::string CircleBand(Pt centre, double r, double y0, double y1);
// A pie slice from angle a0 to a1 (degrees, clockwise on screen).
std::string Sector(Pt centre, double r, double a0, double a1);
// An arc as an open path from a0 to a1.
std::string ArcPath(Pt centre, double r, double a0, double a1);

}  // namespace art
