#pragma once
// The scope window's client area: its controls stand on it, and it draws
// the zoom window bar under the graphs with the markers of the window
// shown, as one-pixel lines in one colour beneath the controls.
#include <QLine>
#include <QList>
#include <QWidget>
#include <cstdint>

class clsScopeClientArea : public QWidget {
 public:
  explicit clsScopeClientArea(QWidget* parent) : QWidget(parent) {}

  // Horizontal or vertical lines in pixels of the area, both ends included.
  void SetMarkLines(const QList<QLine>& lines);
  void SetMarkColour(uint32_t colour);
  const QList<QLine>& MarkLines() const { return m_lines; }
  uint32_t MarkColour() const { return m_colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QLine> m_lines;
  uint32_t m_colour = 0xFFFFFF;
};
