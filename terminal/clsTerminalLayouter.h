#pragma once
// Lays the terminal window out (modTerminalLayout) whenever its client
// area or the history pane changes size. Setting the history pane's size
// from inside the layout raises the pane's own size notification again;
// a pass started while one runs is skipped, so resize, layout and resize
// never chase each other.
#include "terminal/modTerminalLayout.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class clsTerminalLayouter : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    QWidget* Client = nullptr;  // the area everything is placed in
    QWidget* Toolbar = nullptr;
    QWidget* Label = nullptr;  // the history caption bar
    QWidget* CloseButton = nullptr;
    QWidget* History = nullptr;
    QWidget* Terminal = nullptr;
    QWidget* TerminalStatus = nullptr;
    QWidget* VexaStatus = nullptr;
    QWidget* MacroBar = nullptr;  // the macro labels and buttons, side by side
    QWidget* MacroScroll = nullptr;
  };

  explicit clsTerminalLayouter(const Parts& parts, QObject* parent = nullptr);

  void setMacroBar(QWidget* fraMacro) { m_parts.MacroBar = fraMacro; }
  // The toolbar, when it is made after the other parts.
  void setToolbar(QWidget* tbr) { m_parts.Toolbar = tbr; }
  // Whether the bar holds buttons, and the height of one line of the
  // terminal font; asked at each pass.
  void setMacroButtonsShown(std::function<bool()> fn) { m_macroShown = std::move(fn); }
  void setLineHeight(std::function<double()> fn) { m_lineHeight = std::move(fn); }
  // Told the new line count after each pass.
  void setLineCountSink(std::function<void(int)> fn) { m_lineCount = std::move(fn); }
  // Told after each pass (the macro bar's scroll bar follows).
  void setAfterLayout(std::function<void()> fn) { m_after = std::move(fn); }

  // One layout pass; skipped when called from inside a pass.
  void Layout();
  int Passes() const { return m_passes; }
  int SkippedPasses() const { return m_skipped; }
  const modTerminalLayout::Result& LastResult() const { return m_last; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void Place(QWidget* w, const QRect& r);

  Parts m_parts;
  std::function<bool()> m_macroShown;
  std::function<double()> m_lineHeight;
  std::function<void(int)> m_lineCount;
  std::function<void()> m_after;
  modTerminalLayout::Result m_last;
  bool m_inLayout = false;
  int m_passes = 0;
  int m_skipped = 0;
};
