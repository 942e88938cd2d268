#pragma once
// The "Debug Log" window: shows a snapshot of the log's text, which the user
// selects, copies, saves, clears or refreshes. Clear and Refresh are only
// raised; the log that owns the window carries them out. The close box
// hides the window; only destroying it closes it.
//
// ForLog and ShowLog make the window a view of a log: one window per log,
// created on first use, whose Clear and Refresh work on that log, and which
// goes when the log goes.
//
// Keys (with Ctrl as the only modifier): A select all, C copy, S save as,
// L clear, R refresh; Esc closes.
#include "common/modMain.h"

#include <QWidget>

class clsErrorLog;
class QPlainTextEdit;
class QPushButton;
class QFrame;

class frmErrorLog : public QWidget {
  Q_OBJECT
 public:
  explicit frmErrorLog(QWidget* parent = nullptr);
  // The log's window; nullptr without a GUI application.
  static frmErrorLog* ForLog(clsErrorLog& log);
  // Shows the log's text in its window (modeless), with the wait pointer
  // while the text is filled in.
  static void ShowLog(clsErrorLog& log);
  // Replaces the whole text.
  void setMessage(const QString& strMessage);
  QString Message() const;
  // The window's text with every line ended by CR LF, as Save As writes it.
  QString MessageForSaving() const;

 signals:
  void ClearClick();
  void RefreshClick();

 public slots:
  void cmdSelectAll_Click();
  void cmdCopy_Click();
  void cmdSaveAs_Click();
  void cmdClear_Click();
  void cmdRefresh_Click();
  void cmdClose_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool HandleKey(QKeyEvent* e);
  void LayoutControls();

  QPlainTextEdit* txtMessage = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  QPushButton* cmdCopy = nullptr;
  QPushButton* cmdSaveAs = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdRefresh = nullptr;
  QPushButton* cmdClose = nullptr;
  QFrame* lneCloseSeperator = nullptr;
  modMain::DialogState cdlFiles;
};
