#pragma once
// A status bar of numbered text panels (1-based, as the window's owners
// address them), each a label with a share of the width. Every panel is
// as wide as its text while the bar has the room; short of it, a bar
// whose owner lays it out by its height takes a second line and the
// panels wrap their text onto it, so that a window at its first size
// still shows each text whole.
#include <QList>
#include <QStatusBar>

class QLabel;

class clsPanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  // One stretch factor per panel.
  explicit clsPanelStatusBar(const QList<int>& stretches, QWidget* parent = nullptr);

  int PanelCount() const { return int(m_panels.size()); }
  // Panel numbers outside 1..PanelCount are ignored (read as "").
  void setPanelText(int intPanel, const QString& strText);
  QString PanelText(int intPanel) const;
  QLabel* Panel(int intPanel) const;

  // Whether the bar may take the second line (off unless its owner places
  // it by its size hint and follows TextLinesChanged).
  void setSecondLineAllowed(bool b);
  // 1, or 2 while the texts need the second line.
  int TextLines() const { return m_lines; }
  // How much higher the bar stands than at one line.
  int ExtraHeight() const;

 signals:
  // The bar took or gave up its second line (its height changes).
  void TextLinesChanged(int lines);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitPanels();
  int Room() const;
  int OneLineWidth(const QLabel* l) const;
  int TwoLineWidth(const QLabel* l) const;
  void SetLines(int lines);

  static constexpr int MinimumPanelWidth = 40;
  QList<QLabel*> m_panels;
  int m_lines = 1;
  bool m_secondLineAllowed = false;
  int m_oneLineHeight = 0;  // the bar's height at one line, kept as it takes the second
};
