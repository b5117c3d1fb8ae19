#pragma once

// 2D affine matrix and point in the runtime's form: x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include <QPointF>
#include <QTransform>

#include <cmath>

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
  static double distance(const Point& p, const Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }
  QPointF toQt() const { return {x, y}; }
};

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  // Then-order composition: the result applies this matrix first, then `m`.
  Matrix concat(const Matrix& m) const {
    return {a * m.a + b * m.c,         a * m.b + b * m.d,         c * m.a + d * m.c,
            c * m.b + d * m.d,         tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
  }
  Matrix& translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
  }
  Matrix& scale(double sx, double sy) {
    *this = concat({sx, 0, 0, sy, 0, 0});
    return *this;
  }
  Matrix& rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    *this = concat({cs, sn, -sn, cs, 0, 0});
    return *this;
  }
  Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  bool invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    Matrix r{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    *this = r;
    return true;
  }
  // The gradient box: the unit gradient square (-819.2 .. 819.2 on both axes) mapped onto
  // the box of width w and height h at (x, y), turned by `rotation` radians.
  static Matrix gradientBox(double w, double h, double rotation = 0, double x = 0, double y = 0) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    return {cs * w / 1638.4, sn * h / 1638.4, -sn * w / 1638.4, cs * h / 1638.4, x + w / 2, y + h / 2};
  }
  QTransform toQt() const { return QTransform(a, b, c, d, tx, ty); }
  bool operator==(const Matrix& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

}  // namespace platform
