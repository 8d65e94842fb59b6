#pragma once

#include "text/Result.h"
#include "ui/Ui.h"

namespace quelmar::view {

enum class View { Status, Setup };
enum class TabEvent { Enter, Leave, Press, Release };
enum class MouseButton { Left, Right, Middle, Other };

// The face a tab shows after a mouse event on it, given the view that is selected: lighter while
// hovered, white letters for the selected view's tab and while pressed with any button, and on
// release the face it has when the mouse is away.
ui::Face TabFace(View tab, TabEvent event, View selected);

// The frame of the borderless window: its two views and the tab faces that show which one is
// selected, the title-bar buttons' faces, and moving, minimising and closing the window.
class WindowFrame {
 public:
  explicit WindowFrame(ui::Ui& ui);

  // The twelve faces, in the order of the face list; the window keeps them until released.
  // Stops at the first face that cannot be loaded.
  Result<> LoadFaces();
  void ReleaseFaces();

  // Shows the view, hides the other and gives both tabs the faces that say so.
  void SelectView(View view);
  View SelectedView() const { return selectedView_; }
  void OnTab(View tab, TabEvent event);

  // A title-bar button is hot while the mouse moves over it or a button is pressed on it.
  void SetCloseButtonHot(bool hot);
  void SetMinimiseButtonHot(bool hot);
  void Close();
  void Minimise();
  // The drag area moves the window with the left button only.
  void DragAreaPressed(MouseButton button);

 private:
  ui::Ui& ui_;
  View selectedView_ = View::Status;
};

}  // namespace quelmar::view
