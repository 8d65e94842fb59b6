#include "Dop.h"

#include <array>
#include <cmath>
#include <optional>

namespace quelmar::receiver {
namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;
constexpr int kMaxStates = 4;  // east, north, up, clock
using Matrix = std::array<std::array<double, kMaxStates>, kMaxStates>;

// Gauss-Jordan inversion of the leading n-by-n block; nothing when it is singular.
std::optional<Matrix> Invert(Matrix a, int n) {
  Matrix inverse{};
  for (int i = 0; i < n; ++i) inverse[i][i] = 1;
  for (int column = 0; column < n; ++column) {
    int pivot = column;
    for (int row = column + 1; row < n; ++row) {
      if (std::abs(a[row][column]) > std::abs(a[pivot][column])) pivot = row;
    }
    if (std::abs(a[pivot][column]) < 1e-12) return std::nullopt;
    std::swap(a[pivot], a[column]);
    std::swap(inverse[pivot], inverse[column]);
    const double scale = a[column][column];
    for (int k = 0; k < n; ++k) {
      a[column][k] /= scale;
      inverse[column][k] /= scale;
    }
    for (int row = 0; row < n; ++row) {
      if (row == column) continue;
      const double factor = a[row][column];
      for (int k = 0; k < n; ++k) {
        a[row][k] -= factor * a[column][k];
        inverse[row][k] -= factor * inverse[column][k];
      }
    }
  }
  return inverse;
}

}  // namespace

Dop DilutionOfPrecision(const std::vector<SatelliteView>& satellites, bool twoDimensional) {
  const int states = twoDimensional ? 3 : 4;
  Matrix normal{};
  int used = 0;
  for (const SatelliteView& s : satellites) {
    if (!s.used || !s.elevation || !s.azimuth) continue;
    const double el = *s.elevation * kDegree;
    const double az = *s.azimuth * kDegree;
    // Line of sight (east, north, up) and the clock term; 2D drops "up".
    std::array<double, kMaxStates> row{};
    row[0] = std::cos(el) * std::sin(az);
    row[1] = std::cos(el) * std::cos(az);
    if (twoDimensional) {
      row[2] = 1;
    } else {
      row[2] = std::sin(el);
      row[3] = 1;
    }
    for (int i = 0; i < states; ++i) {
      for (int j = 0; j < states; ++j) normal[i][j] += row[i] * row[j];
    }
    ++used;
  }
  Dop dop;
  if (used < states) return dop;
  const auto q = Invert(normal, states);
  if (!q) return dop;
  const double horizontal = (*q)[0][0] + (*q)[1][1];
  const auto capped = [](double v) { return std::min(std::sqrt(std::max(v, 0.0)), 99.99); };
  dop.hdop = capped(horizontal);
  if (twoDimensional) {
    // The held altitude counts as a measurement of unit weight, as MTK receivers report it.
    dop.vdop = 1.0;
    dop.pdop = capped(horizontal + 1.0);
  } else {
    dop.vdop = capped((*q)[2][2]);
    dop.pdop = capped(horizontal + (*q)[2][2]);
  }
  return dop;
}

}  // namespace quelmar::receiver
