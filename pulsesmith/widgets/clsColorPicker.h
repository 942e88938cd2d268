#pragma once
// A colour-picker button: shows its colour, lets the user pick another in
// the colour dialog, and keeps it as a 32-bit 0x00BBGGRR value.
#include <QToolButton>
#include <cstdint>

class clsColorPicker : public QToolButton {
  Q_OBJECT
 public:
  explicit clsColorPicker(QWidget* parent = nullptr);

  uint32_t Color() const { return m_color; }
  // Raises ColorChanged when the colour changes.
  void setColor(uint32_t lngColor);

 signals:
  void ColorChanged(uint32_t lngColor);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Pick();
  uint32_t m_color = 0;
};
