#pragma once
// The VEXA work station's top-level window: it reports its activation, its
// close box, every Esc key (before the focused control sees it, as a key
// preview) and the size changes of its client area to the station object,
// which decides what they do.
#include <QMainWindow>
#include <functional>

class clsVexaStationWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit clsVexaStationWindow(QWidget* parent = nullptr);

  // Answers whether a close may go on; boolUserClose for the close box.
  std::function<bool(bool boolUserClose)> QueryUnload;
  // Answers whether the key was used (then no control sees it).
  std::function<bool(int intKeyAscii)> KeyPress;
  std::function<void()> Activate;
  std::function<void()> Resize;

  // Lets the window see the keys of every control placed in it, now and
  // later.
  void InstallKeyPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
