/*
 * Turns plane geometry into SVG path text and point lists. Polar places the corners of regular
 * polygons, stars and arcs, the corner lists can go on to Inset, PolyPath or RoundedPath, and the
 * path builders format their coordinates through Num. Angles come in as degrees and, because y
 * points down, a growing angle turns clockwise on screen. The functions share no state, so they
 * can be called in any order.
 */
#include "tools/artgen/art/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

std::string Num(double v) {
    // Without this early return a tiny negative such as -0.004 would print as "-0.00" and be
    // trimmed to "-0".
    if (std::abs(v) < 0.005) {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    // The loop stops at the decimal point, so zeros of the whole part survive: "12.50" becomes
    // "12.5", and "100.00" becomes "100." and then "100".
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

double Length(Pt v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Pt Normalised(Pt v) {
    const double l = Length(v);
    // A vector too short to have a direction gives the zero vector instead of a division by zero.
    // RoundedPath and Inset rely on this when two neighbouring points coincide.
    return l > 1e-9 ? v * (1.0 / l) : Pt{};
}

Pt Lerp(Pt a, Pt b, double t) {
    return a + (b - a) * t;
}

Pt Polar(Pt centre, double radius, double degrees) {
    const double a = degrees * kPi / 180.0;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

Pt Rotated(Pt p, Pt about, double degrees) {
    const double a = degrees * kPi / 180.0;
    const Pt d = p - about;
    return {about.x + d.x * std::cos(a) - d.y * std::sin(a), about.y + d.x * std::sin(a) + d.y * std::cos(a)};
}

std::string PolyPath(const std::vector<Pt>& points) {
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i) {
        d += (i == 0 ? "M" : "L") + Num(points[i].x) + " " + Num(points[i].y);
    }
    return d + "Z";
}

std::string RoundedPath(const std::vector<Pt>& points, double radius) {
    const std::size_t n = points.size();
    if (n < 3 || radius <= 0.0) {
        return PolyPath(points);
    }
    std::string d;
    for (std::size_t i = 0; i < n; ++i) {
        const Pt prev = points[(i + n - 1) % n];
        const Pt cur = points[i];
        const Pt next = points[(i + 1) % n];
        // Two corners share each edge, so each may cut off at most 45 percent of it and the cuts
        // never meet. With a radius of 8 on an edge of length 10, both cuts shrink to 4.5 and 1
        // unit stays straight.
        const double rIn = std::min(radius, Length(cur - prev) * 0.45);
        const double rOut = std::min(radius, Length(next - cur) * 0.45);
        const Pt a = cur + Normalised(prev - cur) * rIn;
        const Pt b = cur + Normalised(next - cur) * rOut;
        // From the second corner on, the "L" draws the straight rest of the edge from the previous
        // curve's end; the final "Z" draws the last one.
        d += (i == 0 ? "M" : "L") + Num(a.x) + " " + Num(a.y);
        d += "Q" + Num(cur.x) + " " + Num(cur.y) + " " + Num(b.x) + " " + Num(b.y);
    }
    return d + "Z";
}

std::vector<Pt> Inset(const std::vector<Pt>& convex, double d) {
    const std::size_t n = convex.size();
    if (n < 3) {
        return convex;
    }
    // Winding decides which side of an edge is inside.
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Pt a = convex[i];
        const Pt b = convex[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, positive for corners that run clockwise on screen. The
    // side factor flips the normals for the other winding, so a positive d moves inward either
    // way.
    const double side = area > 0.0 ? 1.0 : -1.0;
    std::vector<Pt> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt p0 = convex[(i + n - 1) % n];
        const Pt p1 = convex[i];
        const Pt p2 = convex[(i + 1) % n];
        const Pt e0 = Normalised(p1 - p0);
        const Pt e1 = Normalised(p2 - p1);
        const Pt n0{-e0.y * side, e0.x * side};
        const Pt n1{-e1.y * side, e1.x * side};
        // Intersection of the two shifted edge lines.
        const Pt a = p1 + n0 * d;
        const Pt b = p1 + n1 * d;
        const double cross = e0.x * e1.y - e0.y * e1.x;
        // Neighbouring edges in line with each other have no single crossing point, so the corner
        // just moves along the normal.
        if (std::abs(cross) < 1e-9) {
            out.push_back(a);
            continue;
        }
        const Pt ab = b - a;
        // Solves for the distance t along e0 at which the second shifted line is met. Corner
        // (10,0) of a clockwise 10 x 10 square with d = 1 gives a = (10,1), b = (9,0), t = -1 and
        // the result (9,1).
        const double t = (ab.x * e1.y - ab.y * e1.x) / cross;
        out.push_back(a + e0 * t);
    }
    return out;
}

std::vector<Pt> RegularPolygon(Pt centre, double radius, int n, double startDegrees) {
    std::vector<Pt> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Polar(centre, radius, startDegrees + 360.0 * i / n));
    }
    return out;
}

std::vector<Pt> Star(Pt centre, double outer, double inner, int n) {
    std::vector<Pt> out;
    // Outer and inner corners alternate in steps of 180/n degrees; five points give ten corners,
    // 36 degrees apart.
    for (int i = 0; i < 2 * n; ++i) {
        out.push_back(Polar(centre, i % 2 == 0 ? outer : inner, -90.0 + 180.0 * i / n));
    }
    return out;
}

std::string CirclePath(Pt c, double r, bool clockwise) {
    // The last of the three flags is SVG's sweep flag, 1 for clockwise. The circle needs two half
    // arcs because an arc whose ends coincide draws nothing.
    const std::string sweep = clockwise ? " 0 0 1 " : " 0 0 0 ";
    const std::string rr = "A" + Num(r) + " " + Num(r);
    return "M" + Num(c.x - r) + " " + Num(c.y) + rr + sweep + Num(c.x + r) + " " + Num(c.y) + rr + sweep +
           Num(c.x - r) + " " + Num(c.y) + "Z";
}

std::string CircleBand(Pt c, double r, double y0, double y1) {
    // Clamping lets a band reach past the circle; one that lies wholly outside collapses and
    // returns an empty string.
    y0 = std::clamp(y0, c.y - r, c.y + r);
    y1 = std::clamp(y1, c.y - r, c.y + r);
    if (y1 <= y0) {
        return "";
    }
    const double w0 = std::sqrt(std::max(0.0, r * r - (y0 - c.y) * (y0 - c.y)));
    const double w1 = std::sqrt(std::max(0.0, r * r - (y1 - c.y) * (y1 - c.y)));
    const std::string rr = "A" + Num(r) + " " + Num(r) + " 0 0 1 ";
    return "M" + Num(c.x - w0) + " " + Num(y0) + "L" + Num(c.x + w0) + " " + Num(y0) + rr + Num(c.x + w1) +
           " " + Num(y1) + "L" + Num(c.x - w1) + " " + Num(y1) + rr + Num(c.x - w0) + " " + Num(y0) + "Z";
}

std::string Sector(Pt c, double r, double a0, double a1) {
    const Pt p0 = Polar(c, r, a0);
    const Pt p1 = Polar(c, r, a1);
    // SVG needs this flag to choose between the two arcs that join the same end points. The sweep
    // is fixed at clockwise, so a1 must be greater than a0.
    const int large = (a1 - a0) > 180.0 ? 1 : 0;
    return "M" + Num(c.x) + " " + Num(c.y) + "L" + Num(p0.x) + " " + Num(p0.y) + "A" + Num(r) + " " + Num(r) +
           " 0 " + std::to_string(large) + " 1 " + Num(p1.x) + " " + Num(p1.y) + "Z";
}

std::string ArcPath(Pt c, double r, double a0, double a1) {
    const Pt p0 = Polar(c, r, a0);
    const Pt p1 = Polar(c, r, a1);
    const int large = std::abs(a1 - a0) > 180.0 ? 1 : 0;
    // Unlike Sector, this follows the order of the angles: a1 below a0 gives a counter-clockwise
    // arc.
    const int sweep = a1 > a0 ? 1 : 0;
    return "M" + Num(p0.x) + " " + Num(p0.y) + "A" + Num(r) + " " + Num(r) + " 0 " + std::to_string(large) +
           " " + std::to_string(sweep) + " " + Num(p1.x) + " " + Num(p1.y);
}

}  // namespace art
