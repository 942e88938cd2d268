#pragma once
// A round status lamp: a filled circle with a border of its own colour and
// width. Colours are 0x00BBGGRR values.
#include <QWidget>
#include <cstdint>

class clsPyranceLamp : public QWidget {
  Q_OBJECT
 public:
  explicit clsPyranceLamp(QWidget* parent = nullptr);

  uint32_t FillColor() const { return m_fill; }
  uint32_t BorderColor() const { return m_border; }
  int BorderWidth() const { return m_borderWidth; }
  void setFillColor(uint32_t v);
  void setBorder(uint32_t color, int width);
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t m_fill = 0x02885400;
  uint32_t m_border = 0x00FFFFFF;
  int m_borderWidth = 1;
};
