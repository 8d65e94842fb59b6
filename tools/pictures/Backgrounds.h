#pragma once

#include <QImage>

namespace quelmar::pictures {

QImage TitleBar();     // Image4, 648 x 30
QImage ToolBar();      // Image1, 648 x 26
QImage StatusView();   // Image2, 648 x 405
QImage SetupView();    // Image3, 648 x 405
QImage DgpsStatus();   // Image7, 272 x 34
QImage DgpsSetting();  // Image8, 272 x 34
QImage SkyGrid();      // Chart1's background, 208 x 208

}  // namespace quelmar::pictures
