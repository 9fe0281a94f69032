// Signed distance functions of the shapes the step pictures are drawn from.
#pragma once

#include "demo/step_pictures/canvas.hpp"

namespace zarnu {

struct Point {
  double x, y;
};

Shape disc(Point centre, double radius);
Shape ring(Point centre, double radius, double thickness);
// A line of the given thickness with round ends.
Shape stroke(Point from, Point to, double thickness);
Shape rounded_box(Point top_left, Point bottom_right, double corner);
// Part of a ring from angle `from` to `to` (degrees, clockwise from twelve o'clock), round ends.
Shape arc(Point centre, double radius, double thickness, double from, double to);
Shape triangle(Point a, Point b, Point c);

}  // namespace zarnu
