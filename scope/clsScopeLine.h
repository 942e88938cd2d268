#pragma once
// A straight line of the scope window (grid, cursor and zoom window
// lines): a thin widget over the picture it crosses, so moving, showing or
// recolouring it never needs a replot. Horizontal or vertical only.
#include <QWidget>
#include <cstdint>

class clsScopeLine : public QWidget {
  Q_OBJECT
 public:
  explicit clsScopeLine(QWidget* parent, uint32_t colour = 0x808080);

  // From (x1, y1) to (x2, y2) in pixels of the parent, both ends included.
  void SetEnds(int x1, int y1, int x2, int y2);
  void SetColour(uint32_t colour);
  uint32_t Colour() const { return m_colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t m_colour;
};
