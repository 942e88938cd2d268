#pragma once
// A work station's top-level window over the shared window frame: it
// reports its close, its Esc key, its activation and the size changes of
// its client area to the station object, which decides what they do.
#include "common/clsWindowFrame.h"

#include <QMainWindow>
#include <functional>

class clsStationWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit clsStationWindow(QWidget* parent = nullptr);

  // Answers whether a close may go on; boolUserClose for the close box.
  std::function<bool(bool boolUserClose)> QueryUnload;
  // Answers whether the key was used (then no control sees it).
  std::function<bool(int intKeyAscii)> KeyPress;
  std::function<void()> Activate;
  std::function<void()> Resize;

  clsWindowFrame& Frame() { return *m_frame; }

  // The frame sees the keys of every control from the start; this lets the
  // client area placed by now report its size changes.
  void InstallKeyPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  clsWindowFrame* m_frame;
};
