#pragma once
// The colour chooser: 48 fixed colours (0x00BBGGRR) as swatches in 6 rows,
// 8 to a row. The owner creates it, connects Apply, then calls Load(),
// which commits the first swatch (white) and raises Apply once; it then
// sets Color from its settings and shows the chooser modally (exec()) when
// asked.
//
// Clicking or the arrow keys (and Space, as Right) move the selection, with
// wrap-around at every edge; OK commits it (Apply when it changed), Cancel,
// Esc and the close box put the selection back on the committed swatch.
// The chooser keeps its state while hidden.
#include "common/clsSmallDialog.h"
#include "common/modColorSwatches.h"

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

class frmColorChooser : public clsSmallDialog {
  Q_OBJECT
 public:
  static constexpr int SwatchCount = modColorSwatches::Count;
  static constexpr int Columns = 8;
  static uint32_t SwatchColor(int i);

  explicit frmColorChooser(QWidget* parent = nullptr);

  void Load();
  // The committed swatch's colour.
  uint32_t Color() const;
  // Selects and commits the swatch of that colour (Apply when it changed);
  // a colour that no swatch has changes nothing.
  void setColor(uint32_t lngColor);

  int SelectedIndex() const { return m_selected; }
  int CommittedIndex() const { return m_committed; }

 signals:
  void Apply();

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void Select(int i);
  void CommitSelection();
  void CommitSelectionIfChanged();
  bool HandleKey(QKeyEvent* e);

  std::array<QWidget*, SwatchCount> picColor{};
  QLabel* lblInstructions = nullptr;
  QFrame* lneOKCancelSeperator = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  int m_selected = 0;
  int m_committed = 0;
  bool m_swatchFocused = false;
};
