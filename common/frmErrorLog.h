#pragma once
// The "Debug Log" window: shows a snapshot of the log's text.
#include <QWidget>

class QPlainTextEdit;

class frmErrorLog : public QWidget {
  Q_OBJECT
 public:
  explicit frmErrorLog(QWidget* parent = nullptr);
  void setMessage(const QString& strMessage);
  QString Message() const;

 signals:
  void ClearClick();
  void RefreshClick();

 private:
  QPlainTextEdit* txtMessage = nullptr;
};
