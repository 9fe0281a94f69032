#include "demo/step_pictures/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zarnu {

namespace {

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double segment_distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return distance(p, {a.x + t * dx, a.y + t * dy});
}

Point on_circle(Point centre, double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {centre.x + radius * std::sin(radians), centre.y - radius * std::cos(radians)};
}

// Clockwise angle from twelve o'clock, 0 to 360.
double clock_angle(Point centre, Point p) {
  const double degrees = std::atan2(p.x - centre.x, centre.y - p.y) * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

Shape disc(Point centre, double radius) {
  return [=](double x, double y) { return distance({x, y}, centre) - radius; };
}

Shape ring(Point centre, double radius, double thickness) {
  return [=](double x, double y) {
    return std::abs(distance({x, y}, centre) - radius) - thickness / 2;
  };
}

Shape stroke(Point from, Point to, double thickness) {
  return [=](double x, double y) { return segment_distance({x, y}, from, to) - thickness / 2; };
}

Shape rounded_box(Point top_left, Point bottom_right, double corner) {
  const Point centre{(top_left.x + bottom_right.x) / 2, (top_left.y + bottom_right.y) / 2};
  const double half_w = (bottom_right.x - top_left.x) / 2 - corner;
  const double half_h = (bottom_right.y - top_left.y) / 2 - corner;
  return [=](double x, double y) {
    const double qx = std::abs(x - centre.x) - half_w, qy = std::abs(y - centre.y) - half_h;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           corner;
  };
}

Shape arc(Point centre, double radius, double thickness, double from, double to) {
  const Point start = on_circle(centre, radius, from), end = on_circle(centre, radius, to);
  return [=](double x, double y) {
    const double angle = clock_angle(centre, {x, y});
    const bool within = from <= to ? angle >= from && angle <= to : angle >= from || angle <= to;
    const double d = within ? std::abs(distance({x, y}, centre) - radius)
                            : std::min(distance({x, y}, start), distance({x, y}, end));
    return d - thickness / 2;
  };
}

Shape triangle(Point a, Point b, Point c) {
  const double orientation = cross(a, b, c) < 0 ? -1 : 1;
  return [=](double x, double y) {
    const Point p{x, y};
    const bool inside = orientation * cross(a, b, p) >= 0 && orientation * cross(b, c, p) >= 0 &&
                        orientation * cross(c, a, p) >= 0;
    const double edge =
        std::min({segment_distance(p, a, b), segment_distance(p, b, c), segment_distance(p, c, a)});
    return inside ? -edge : edge;
  };
}

}  // namespace zarnu
