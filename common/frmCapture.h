#pragma once
// Turns a window into a picture for printing or saving as a bitmap.
//
// The frame (title bar and borders) is part of the picture where the
// platform lets a program read the screen and draws a frame (X11 with a
// window manager). Elsewhere (Wayland, the offscreen platform) the picture
// is the window's client area, rendered by the window itself.
#include <QPixmap>

class QWidget;

class frmCapture {
 public:
  // The whole window of frmSrc (its top-level window).
  QPixmap CaptureForm(QWidget* frmSrc);
  // Whether the last capture included the frame.
  bool FrameIncluded() const { return m_frameIncluded; }

 private:
  bool m_frameIncluded = false;
};
