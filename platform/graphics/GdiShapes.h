#pragma once

// Pens, brushes, lines, shapes, paths and polygon regions of the platform's graphics interface, with
// its names and numeric values. Included at the end of Gdi.h.
//
// How shapes come out as pixels (coordinates are logical, mapped to device pixels first):
// - A one-pixel pen (width 0 or 1) draws each segment by Bresenham's rule without its end pixel, so
//   a LineTo from a point to itself draws nothing and a closed outline paints each corner once. On
//   the minor axis the exact line is rounded to the nearest pixel, halves to the smaller coordinate.
//   Styled pens use dashes of 18 on 6 off (PS_DASH), 3 on 3 off (PS_DOT), 9-6-3-6 (PS_DASHDOT) and
//   9-3-3-3-3-3 (PS_DASHDOTDOT) pixels along the major axis, restarting with each call and each
//   figure; the gaps take the background colour in OPAQUE mode and stay untouched in TRANSPARENT.
// - A wider pen draws solid whatever its style, as a band of its width centred on the line, with
//   round caps and joins (see WideStroke.h), end points included; widths beyond 65536 draw 65536.
// - Fills cover the pixels whose points lie inside the polygon, or on a left or top edge
//   (SetPolyFillMode: ALTERNATE even-odd, WINDING non-zero). Polygon, PolyPolygon and
//   StrokeAndFillPath fill first and then stroke the outline over the fill.
// - Rectangle, RoundRect and Ellipse cover the pixels of their box with its right and bottom edges
//   excluded (see RoundedBox.h); the pen paints a ring of its width along the shape's edge, centred
//   on the outermost pixels (inside the box for PS_INSIDEFRAME), and the brush the pixels within the
//   ring, so each pixel is painted once. With a PS_NULL pen the brush covers the shape of the box one
//   pixel narrower and lower, as the platform does. A styled one-pixel pen follows the shape's outline
//   clockwise from its top-left.
// - Pen and brush output goes through the DC's SetROP2 mode; FillRect, FrameRect, FillRgn and
//   FrameRgn copy their brush (PATCOPY), InvertRect and InvertRgn invert (DSTINVERT), PaintRgn
//   uses the selected brush and the ROP2 mode.
// - Hatch brushes paint the platform's 8×8 hatch patterns in their colour, the gaps in the
//   background colour (OPAQUE) or not at all (TRANSPARENT); pattern brushes tile a copy of the whole
//   bitmap, a monochrome one painting its 0 bits in the text colour and its 1 bits in the background
//   colour. Both align with the brush origin (SetBrushOrgEx, device coordinates).
// - While a path is recorded (BeginPath .. EndPath), the line and shape functions add figures to it
//   instead of drawing: Rectangle the closed outline of its pixel corners (left, top) to
//   (right - 1, bottom - 1), RoundRect and Ellipse their outlines as polygons.

#include "platform/graphics/Gdi.h"

// --- Pens.
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_STYLE_MASK = 0x0000000F;

// --- Brushes.
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// --- Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// A style other than PS_SOLID .. PS_INSIDEFRAME or a negative width fails with
// ERROR_INVALID_PARAMETER.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* description);

HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
// The brush keeps its own copy of the bitmap, which may be deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// BS_SOLID, BS_NULL, BS_HATCHED (lbHatch the HS_ style) and BS_PATTERN (lbHatch the HBITMAP).
HBRUSH CreateBrushIndirect(const LOGBRUSH* description);

// Returns the previous mode, 0 for a mode other than ALTERNATE or WINDING.
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

// --- Lines. Polyline, PolyPolyline and Polygon leave the current position alone; LineTo and
// PolylineTo move it to their last point. Each polyline needs at least two points.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);

// --- Filled shapes.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The corners are quarters of an ellipse width × height.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

// --- Rectangles and regions with a given brush. Region coordinates are logical here.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A border one logical unit wide inside the rectangle.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// A border inside the region: the pixels less than width columns or height rows from its outside.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);

// --- Paths. The functions that use a path need one ended by EndPath, and use it up.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL AbortPath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokePath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
// In device coordinates, filled by the DC's polygon fill mode.
HRGN PathToRegion(HDC dc);

// --- Regions from shapes: the same pixels the shape functions fill with a PS_NULL pen (a polygon),
// or that Ellipse covers with a one-pixel pen (an ellipse).
HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
