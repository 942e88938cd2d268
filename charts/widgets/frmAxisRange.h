#pragma once
// The range of a value axis, with a tick box asking for the range on all
// axes of its kind. Any sign is accepted.
#include "charts/widgets/clsAxisRangeDialog.h"

class QCheckBox;

class frmAxisRange : public clsAxisRangeDialog {
  Q_OBJECT
 public:
  explicit frmAxisRange(QWidget* parent = nullptr);
  // Relabels the dialog for an X axis.
  void SetForXAxis();
  // The tick box's state at the last acceptance.
  bool UseOnAllAxes() const { return m_useOnAll == 1; }

  QCheckBox* chkUseOnAllAxes = nullptr;

 protected:
  void StoreExtra() override;
  void RestoreExtra() override;

 private:
  int m_useOnAll = 0;
};
