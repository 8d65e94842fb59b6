#pragma once

#include <QImage>

namespace quelmar::pictures {

// The background pictures, at `scale` device pixels to each pixel of the window (1 or 2).

QImage TitleBar(int scale);     // Image4, 648 x 30
QImage ToolBar(int scale);      // Image1, 648 x 26
QImage StatusView(int scale);   // Image2, 648 x 405
QImage SetupView(int scale);    // Image3, 648 x 405
QImage DgpsStatus(int scale);   // Image7, 272 x 34
QImage DgpsSetting(int scale);  // Image8, 272 x 34
QImage SkyGrid(int scale);      // Chart1's background, 208 x 208

}  // namespace quelmar::pictures
