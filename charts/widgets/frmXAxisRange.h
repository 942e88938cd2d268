#pragma once
// The range of a time axis in seconds. Negative origins are refused unless
// the owner allows negative times; the end point is never negative.
#include "charts/widgets/clsAxisRangeDialog.h"

class frmXAxisRange : public clsAxisRangeDialog {
  Q_OBJECT
 public:
  explicit frmXAxisRange(QWidget* parent = nullptr);
  void setAllowNegativeTime(bool boolAllow) { m_allowNegative = boolAllow; }
  bool AllowNegativeTime() const { return m_allowNegative; }

 protected:
  bool CheckSigns(float origin, float endPoint) override;

 private:
  bool m_allowNegative = false;
};
