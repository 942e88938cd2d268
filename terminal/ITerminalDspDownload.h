#pragma once
// The DSP download over the terminal port works on what the terminal
// window lends it: the terminal channel, the window's QCL host, its paced
// text sender and send progress window, its file dialog state and the
// terminal port's flow control, and it stops the receive timer for the
// whole download so that only the download reads the channel. The
// download itself lives with the other downloads; the window creates one
// per run through its neighbours and releases it afterwards.
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "terminal/clsTextSender.h"

#include <QString>

class IIOChannel;
class IQclHost;
class QWidget;
class frmWaitCancelProgress;

class ITerminalDspDownloadSite {
 public:
  virtual ~ITerminalDspDownloadSite() = default;

  // Parents the boxes.
  virtual QWidget* Window() = 0;
  virtual ErrorLogPtr ErrorLogObj() = 0;
  virtual IIOChannel* TerminalChannel() = 0;
  virtual IQclHost* QclHost() = 0;
  // The window's send progress window; its Cancel also ends a running send.
  virtual frmWaitCancelProgress* Progress() = 0;
  virtual modMain::DialogState& FileDialog() = 0;
  // The send of Send Text File and Paste: sets the progress range, counts
  // the characters for the progress display, stops after a chunk on Cancel.
  virtual clsTextSender::enmSendResult SendTextWithDelays(const QString& strText, bool boolSendLineFeeds,
                                                          qint32 lngChunkSize, double curSecondsDelay) = 0;
  virtual void ResetSentCount() = 0;
  virtual void StopReceive() = 0;
  virtual void StartReceive() = 0;
  virtual bool Unloading() const = 0;
  // The terminal port's flow control (1 XOn/XOff); setting it to XOn/XOff
  // and opening the port, as the port settings do.
  virtual int TerminalFlowControl() = 0;
  virtual void SetTerminalFlowControlXOnXOff() = 0;
  virtual void OpenTerminalPort() = 0;
};

class ITerminalDspDownload {
 public:
  virtual ~ITerminalDspDownload() = default;
  // The whole download: checks, file choice, the modal progress window
  // inside whose loop it runs; returns once it has ended.
  virtual void mnuToolsDownloadDeRUroDspSoftware_Click(ITerminalDspDownloadSite& site) = 0;
};
