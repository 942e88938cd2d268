#pragma once
// What the terminal window lends its DSP download, over the window's own
// parts: the terminal channel, QCL host, send progress window and sender,
// the file dialog state of its File menu, the receive timer and the
// terminal port's flow control.
#include "terminal/ITerminalDspDownload.h"

class frmTerminal;

class clsTerminalDspDownloadSite : public ITerminalDspDownloadSite {
 public:
  explicit clsTerminalDspDownloadSite(frmTerminal& frm) : m_frm(frm) {}

  QWidget* Window() override;
  ErrorLogPtr ErrorLogObj() override;
  IIOChannel* TerminalChannel() override;
  IQclHost* QclHost() override;
  frmWaitCancelProgress* Progress() override;
  modMain::DialogState& FileDialog() override;
  clsTextSender::enmSendResult SendTextWithDelays(const QString& strText, bool boolSendLineFeeds,
                                                  qint32 lngChunkSize, double curSecondsDelay) override;
  void ResetSentCount() override;
  void StopReceive() override;
  void StartReceive() override;
  bool Unloading() const override;
  int TerminalFlowControl() override;
  void SetTerminalFlowControlXOnXOff() override;
  void OpenTerminalPort() override;

 private:
  frmTerminal& m_frm;
  modMain::DialogState m_ownFiles;  // only while the File menu is not loaded
};
