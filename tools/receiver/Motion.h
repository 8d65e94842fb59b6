#pragma once

namespace quelmar::receiver {

struct Position {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  double altitude = 0;   // metres above mean sea level
};

struct Course {
  Position start;
  double speedKmh = 0;
  double headingDegrees = 0;  // true, clockwise from north
};

// Where a receiver moving along `course` at constant speed is `seconds` after it started: a
// rhumb-line step, exact enough for the few kilometres of a session.
Position PositionAfter(const Course& course, double seconds);

// `p` moved by metres east and north, on the same sphere.
Position Displaced(Position p, double eastMetres, double northMetres);

}  // namespace quelmar::receiver
