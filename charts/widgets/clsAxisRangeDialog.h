#pragma once
// What the two axis-range dialogs share: an origin and an end point typed
// as text, checked and accepted by OK or Apply, which store them and raise
// Apply; Cancel (Esc, the close box) puts the boxes back to the accepted
// values and hides the dialog. The dialog is only hidden, never destroyed,
// until its owner unloads it.
#include "common/clsSmallDialog.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class clsAxisRangeDialog : public clsSmallDialog {
  Q_OBJECT
 public:
  float Origin() const { return m_origin; }
  void setOrigin(float sngOrigin);
  float EndPoint() const { return m_endPoint; }
  void setEndPoint(float sngEndPoint);
  void Range(float sngOrigin, float sngEndPoint);

  // A plain decimal number with optional sign, point and exponent, within
  // the Single range; "inf", "nan", hex floats, "1,5" and "1e39" are not.
  static std::optional<float> ParseSingle(const QString& text);
  // The text the properties write: up to seven significant digits.
  static QString ValueText(float value);

  // The checks, in order; a failure shows its box, selects the offending
  // box and returns false with nothing stored.
  bool ValidateRange();

  QLabel* lblInstructions = nullptr;
  QLabel* lblOrigin = nullptr;
  QLineEdit* txtOrigin = nullptr;
  QLabel* lblEndPoint = nullptr;
  QLineEdit* txtEndPoint = nullptr;
  QFrame* lneOKCancelSeperator = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;

 signals:
  void Apply();

 public slots:
  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();

 protected:
  // Layout in twips: the client size, the separator's height, the left of
  // the text boxes and of OK, the top of the buttons, the label widths.
  struct Layout {
    int width, height, instructionsWidth, lineY, boxLeft, boxWidth, okLeft, buttonTop, originLabelWidth, endLabelWidth;
  };
  clsAxisRangeDialog(QWidget* parent, const Layout& layout, float endPoint, const QString& endText);

  // Step 3 of the checks, where a dialog has one; true when it passes.
  virtual bool CheckSigns(float origin, float endPoint) {
    Q_UNUSED(origin);
    Q_UNUSED(endPoint);
    return true;
  }
  // What a dialog stores beside the two values at an acceptance, and puts
  // back at a cancel.
  virtual void StoreExtra() {}
  virtual void RestoreExtra() {}
  // Shows the warning box and selects the box; always false.
  bool Fail(const QString& heading, const QString& message, QLineEdit* box);
  // Watches a control's keys and focus.
  void Watch(QWidget* control);
  void EnableApply();

  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  float m_origin = 0.0f;
  float m_endPoint = 1.0f;
};
