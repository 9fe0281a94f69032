#include "demo/step_pictures/drawings.hpp"

#include <cmath>
#include <numbers>

#include "demo/step_pictures/shapes.hpp"

namespace zarnu {

namespace {

const Colour kStrap = hex_colour(0x455a64);
const Colour kCase = hex_colour(0x37474f);
const Colour kLitFace = hex_colour(0xe3f2fd);
const Colour kDarkFace = hex_colour(0x263238);
const Colour kHands = hex_colour(0x333333);
const Colour kAccent = hex_colour(0x2196f3);
const Colour kGreen = hex_colour(0x4caf50);
const Colour kPlug = hex_colour(0x78909c);
const Colour kMetal = hex_colour(0xb0bec5);

// A watch of case radius r at c, straps above and below, the side button on the right.
void draw_watch(Canvas& canvas, Point c, double r, Colour face) {
  canvas.fill(
      rounded_box({c.x - 0.45 * r, c.y - 1.65 * r}, {c.x + 0.45 * r, c.y - 0.6 * r}, 0.15 * r),
      kStrap);
  canvas.fill(
      rounded_box({c.x - 0.45 * r, c.y + 0.6 * r}, {c.x + 0.45 * r, c.y + 1.65 * r}, 0.15 * r),
      kStrap);
  canvas.fill(
      rounded_box({c.x + 0.9 * r, c.y - 0.15 * r}, {c.x + 1.12 * r, c.y + 0.15 * r}, 0.05 * r),
      kCase);
  canvas.fill(disc(c, r), kCase);
  canvas.fill(disc(c, 0.82 * r), face);
}

void draw_hands(Canvas& canvas, Point c, double r) {
  for (int hour = 0; hour < 12; ++hour) {
    const double degrees = hour * 30.0;
    const Shape tick = arc(c, 0.72 * r, hour % 3 == 0 ? 0.1 * r : 0.05 * r, degrees, degrees);
    canvas.fill(tick, kHands);
  }
  canvas.fill(stroke(c, {c.x, c.y - 0.45 * r}, 0.09 * r), kHands);
  canvas.fill(stroke(c, {c.x + 0.55 * r, c.y + 0.1 * r}, 0.06 * r), kHands);
  canvas.fill(disc(c, 0.08 * r), kHands);
}

void draw_cable(Canvas& canvas, Point from, Point plug, double thickness) {
  canvas.fill(stroke(from, plug, thickness), kHands);
  canvas.fill(rounded_box({plug.x, plug.y - 1.8 * thickness},
                          {plug.x + 4 * thickness, plug.y + 1.8 * thickness}, 0.4 * thickness),
              kPlug);
  canvas.fill(rounded_box({plug.x + 4 * thickness, plug.y - 1.2 * thickness},
                          {plug.x + 6 * thickness, plug.y + 1.2 * thickness}, 0.1 * thickness),
              kMetal);
}

// An arrow head at the clockwise end of an arc, pointing on along the circle.
Shape arc_head(Point c, double radius, double degrees, double size) {
  const double t = degrees * std::numbers::pi / 180;
  const Point end{c.x + radius * std::sin(t), c.y - radius * std::cos(t)};
  const Point along{std::cos(t), std::sin(t)}, outwards{std::sin(t), -std::cos(t)};
  return triangle({end.x + 1.2 * size * along.x, end.y + 1.2 * size * along.y},
                  {end.x + size * outwards.x, end.y + size * outwards.y},
                  {end.x - size * outwards.x, end.y - size * outwards.y});
}

}  // namespace

Canvas watch_switched_on() {
  Canvas canvas(200, 200);
  const Point c{100, 100};
  draw_watch(canvas, c, 60, kLitFace);
  draw_hands(canvas, c, 60);
  const Point power{100, 128};
  canvas.fill(arc(power, 8, 3, 40, 320), kGreen);
  canvas.fill(stroke({100, 117}, {100, 127}, 3), kGreen);
  return canvas;
}

Canvas cable_plugged_in() {
  Canvas canvas(200, 150);
  const Point c{62, 75};
  draw_cable(canvas, {c.x, c.y + 30}, {120, 120}, 7);
  draw_watch(canvas, c, 42, kLitFace);
  // A charging bolt on the face.
  canvas.fill(triangle({68, 50}, {50, 80}, {64, 78}), kGreen);
  canvas.fill(triangle({58, 100}, {76, 70}, {62, 72}), kGreen);
  return canvas;
}

Canvas button_held() {
  Canvas canvas(200, 200);
  const Point c{82, 100};
  draw_watch(canvas, c, 60, kDarkFace);
  // The arrow of a finger pressing the button, and the time it is held for.
  canvas.fill(stroke({192, 100}, {166, 100}, 8), kAccent);
  canvas.fill(triangle({152, 100}, {168, 88}, {168, 112}), kAccent);
  canvas.fill(arc({152, 100}, 30, 5, 20, 160), kAccent);
  return canvas;
}

Canvas update_mode() {
  Canvas canvas(200, 200);
  const Point c{100, 100};
  for (double start : {20.0, 200.0}) {
    canvas.fill(arc(c, 80, 12, start, start + 125), kAccent);
    canvas.fill(arc_head(c, 80, start + 125, 17), kAccent);
  }
  draw_cable(canvas, {c.x, c.y + 30}, {112, 150}, 5);
  draw_watch(canvas, c, 34, kLitFace);
  // An arrow down on the face: the new firmware going in.
  canvas.fill(stroke({100, 84}, {100, 104}, 6), kGreen);
  canvas.fill(triangle({88, 100}, {112, 100}, {100, 115}), kGreen);
  return canvas;
}

Canvas program_icon(int size) {
  Canvas canvas(size, size);
  const double s = size / 128.0;  // drawn on a grid of 128, at any size
  const Point c{64 * s, 64 * s};
  canvas.fill(rounded_box({4 * s, 4 * s}, {124 * s, 124 * s}, 24 * s), kAccent);
  draw_watch(canvas, c, 36 * s, kLitFace);
  canvas.fill(stroke({64 * s, 44 * s}, {64 * s, 66 * s}, 8 * s), kGreen);
  canvas.fill(triangle({48 * s, 62 * s}, {80 * s, 62 * s}, {64 * s, 82 * s}), kGreen);
  return canvas;
}

}  // namespace zarnu
