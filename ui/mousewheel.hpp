// The wheel rule of the scrolling content.
#pragma once

namespace zarnu {

// Canvas units to scroll for a wheel delta: one unit per 120 of delta, against the wheel's
// direction; the real quotient is truncated toward zero, so a partial notch scrolls nothing.
constexpr int wheel_scroll_units(double delta) { return static_cast<int>(-1.0 * (delta / 120.0)); }

}  // namespace zarnu
