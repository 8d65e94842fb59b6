#include <clocale>
#include <cstdio>
#include <exception>

#include "ctl/Run.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");       // the user's date and time formats for the EPO status
  std::setlocale(LC_NUMERIC, "C");  // JSON numbers always with a decimal point
  try {
    return quelmar::ctl::Run(argc, argv);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "quelmar-ctl: internal error: %s\n", fault.what());
    return 1;
  }
}
