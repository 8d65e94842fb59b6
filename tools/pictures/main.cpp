// Draws the window's pictures into resources/faces and resources/pictures, each at 1x and 2x. Run
// it through the `pictures` target after changing a picture, and commit the PNGs it writes.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <utility>

#include "Backgrounds.h"
#include "Faces.h"

using namespace quelmar::pictures;

namespace {

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RESOURCES_DIRECTORY\n", argv[0]);
    return 2;
  }
  const QDir resources(QString::fromLocal8Bit(argv[1]));
  if (!resources.mkpath("faces") || !resources.mkpath("pictures")) return 1;
  const std::pair<const char*, std::function<QImage(int)>> pictures[] = {
      {"title", TitleBar},  {"toolbar", ToolBar},        {"status", StatusView},
      {"setup", SetupView}, {"dgps-status", DgpsStatus}, {"dgps-setting", DgpsSetting},
      {"sky", SkyGrid},
  };
  bool ok = true;
  // Each picture once for ordinary screens and once, as NAME@2x.png, for screens with two device
  // pixels to each pixel of the window.
  for (const auto& [scale, suffix] : {std::pair(1, ""), std::pair(2, "@2x")}) {
    for (const char* face : {"START", "START1", "MINI", "MINI1", "SSS01", "SSS02", "SSS03", "SSS04",
                             "SSS05", "SSS06", "SSS07", "SSS08"}) {
      ok &= Save(DrawFace(face, scale),
                 resources.filePath(QString("faces/%1%2.png").arg(face, suffix)));
    }
    for (const auto& [name, draw] : pictures) {
      ok &= Save(draw(scale), resources.filePath(QString("pictures/%1%2.png").arg(name, suffix)));
    }
  }
  return ok ? 0 : 1;
}
