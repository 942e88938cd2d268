#pragma once
// A status bar of numbered text panels (1-based, as the window's owners
// address them), each a label with a share of the width.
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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitPanels();

  static constexpr int MinimumPanelWidth = 40;
  QList<QLabel*> m_panels;
};
