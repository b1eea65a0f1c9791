#pragma once
// Drawing helpers shared by the pictures: the font, ellipses, tapered strokes, gradients.
#include <cairo.h>

#include <string>
#include <vector>

#include "Raster.h"

namespace assetgen {

struct Point {
  double x = 0, y = 0;
};

// DejaVu Sans Bold, the face of every lettering in the game.
cairo_font_face_t* BoldFace();
// Sets the bold face at the given size on cr.
void UseBoldFont(cairo_t* cr, double size);
// DejaVu Sans Mono Bold, for the tables of the contact sheet.
void UseMonoFont(cairo_t* cr, double size);
// Ink bounds of the text at the current font (x, y relative to the current point).
cairo_text_extents_t InkExtents(cairo_t* cr, const std::string& text);
// Appends the outline of the text so that its ink box is centred on (cx, cy).
void CentredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);
// Appends the outline of the text scaled so that its ink box fills the rectangle exactly.
void FittedTextPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h);

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void PolygonPath(cairo_t* cr, const std::vector<Point>& points);

Point Bezier(Point p0, Point p1, Point p2, Point p3, double t);

// A spine of points with a width at each point becomes a closed outline with a round tip.
void TaperedPath(cairo_t* cr, const std::vector<Point>& spine, const std::vector<double>& widths);

// Linear and radial gradients with evenly spaced stops.
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                const std::vector<Rgb>& stops);
cairo_pattern_t* RadialGradient(double cx0, double cy0, double r0, double cx1, double cy1,
                                double r1, const std::vector<Rgb>& stops);
// Sets the pattern as the source and releases the caller's reference.
void UsePattern(cairo_t* cr, cairo_pattern_t* pattern);

// A soft white highlight (radial alpha falloff), for glossy surfaces.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha);

}  // namespace assetgen
