#include "view/WindowFrame.h"

namespace quelmar::view {
namespace {

using ui::Control;
using ui::Face;

struct TabFaces {
  Control button;
  Face away, awaySelected, hover, hoverSelected, pressed;
};

constexpr TabFaces kStatusTab{Control::StatusTab, Face::SSS01, Face::SSS02,
                              Face::SSS05,        Face::SSS07, Face::SSS02};
constexpr TabFaces kSetupTab{Control::SetupTab, Face::SSS03, Face::SSS04,
                             Face::SSS06,       Face::SSS08, Face::SSS04};

constexpr const TabFaces& FacesOf(View tab) {
  return tab == View::Status ? kStatusTab : kSetupTab;
}

}  // namespace

Face TabFace(View tab, TabEvent event, View selected) {
  const TabFaces& faces = FacesOf(tab);
  const bool isSelected = tab == selected;
  switch (event) {
    case TabEvent::Enter:
      return isSelected ? faces.hoverSelected : faces.hover;
    case TabEvent::Press:
      return faces.pressed;
    case TabEvent::Leave:
    case TabEvent::Release:
      break;
  }
  return isSelected ? faces.awaySelected : faces.away;
}

WindowFrame::WindowFrame(ui::Ui& ui) : ui_(ui) {}

Result<> WindowFrame::LoadFaces() {
  for (std::size_t i = 0; i < ui::kFaceNames.size(); ++i) {
    if (auto loaded = ui_.LoadFace(static_cast<Face>(i)); !loaded) return loaded;
  }
  return {};
}

void WindowFrame::ReleaseFaces() {
  for (std::size_t i = 0; i < ui::kFaceNames.size(); ++i) ui_.ReleaseFace(static_cast<Face>(i));
}

void WindowFrame::SelectView(View view) {
  ui_.SetVisible(Control::StatusPanel, view == View::Status);
  ui_.SetVisible(Control::SetupPanel, view == View::Setup);
  selectedView_ = view;
  for (View tab : {View::Status, View::Setup}) {
    ui_.SetFace(FacesOf(tab).button, TabFace(tab, TabEvent::Leave, view));
  }
}

void WindowFrame::OnTab(View tab, TabEvent event) {
  ui_.SetFace(FacesOf(tab).button, TabFace(tab, event, selectedView_));
}

void WindowFrame::SetCloseButtonHot(bool hot) {
  ui_.SetFace(Control::CloseButton, hot ? Face::START1 : Face::START);
}

void WindowFrame::SetMinimiseButtonHot(bool hot) {
  ui_.SetFace(Control::MinimiseButton, hot ? Face::MINI1 : Face::MINI);
}

void WindowFrame::Close() {
  ui_.CloseMainWindow();
}

void WindowFrame::Minimise() {
  ui_.MinimizeApplication();
}

void WindowFrame::DragAreaPressed(MouseButton button) {
  if (button == MouseButton::Left) ui_.StartWindowMove();
}

}  // namespace quelmar::view
