// A filled polygon in Cairo, as the texture painter and the trailer's city cards draw their shapes: a closed
// path through the points, filled with the current source.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>

inline void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    cairo_new_path(cr);
    for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    cairo_fill(cr);
}
