// Where the scrolling content's view goes so that a part of the content shows.
#pragma once

namespace zarnu {

// The top of a view view_height tall that shows the content from top to bottom, moved as little
// as it can from view_top; where that part is taller than the view, its top shows.
constexpr double view_top_showing(double top, double bottom, double view_top, double view_height) {
  if (top < view_top || bottom - top > view_height) return top;
  if (bottom > view_top + view_height) return bottom - view_height;
  return view_top;
}

}  // namespace zarnu
