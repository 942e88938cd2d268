// The terminal window's Tools item that downloads DSP software over the
// terminal port, and what the window lends the download.
#include "io/frmDualPortSettings.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalDspDownloadSite.h"
#include "terminal/clsTerminalFileMenu.h"
#include "terminal/clsTextSendCommands.h"
#include "terminal/frmTerminal.h"

// Runs one download at a time from the menu click: the click is ignored while the window unloads,
// when no creator is set or while a text send is busy. Otherwise it builds the download and a site
// object on the stack and passes the site by reference. The site's methods forward to the window,
// its file menu, screen engine and port settings. Any of those three may be null, and then a
// method falls back or does nothing.
void frmTerminal::mnuToolsDownloadDeRUroDspSoftware_Click() {
  if (boolUnloading || !m_neighbours.CreateDspDownload) return;
  if (m_fileMenu && m_fileMenu->SendCommands() && m_fileMenu->SendCommands()->Busy()) return;
  Step([&] {
    std::unique_ptr<ITerminalDspDownload> download = m_neighbours.CreateDspDownload();
    if (!download) return;
    // Lives until this block ends, so the download must not keep the reference after its click
    // method returns. It is declared after the download and so is destroyed first.
    clsTerminalDspDownloadSite site(*this);
    download->mnuToolsDownloadDeRUroDspSoftware_Click(site);
  });
}

QWidget* clsTerminalDspDownloadSite::Window() { return &m_frm; }
ErrorLogPtr clsTerminalDspDownloadSite::ErrorLogObj() { return m_frm.ErrorLogObj(); }
IIOChannel* clsTerminalDspDownloadSite::TerminalChannel() { return m_frm.TerminalIOChannel(); }
IQclHost* clsTerminalDspDownloadSite::QclHost() { return m_frm.QclHost(); }
frmWaitCancelProgress* clsTerminalDspDownloadSite::Progress() { return m_frm.SendProgress(); }

// Must return a reference in either case, so m_ownFiles stands in when there is no file menu.
modMain::DialogState& clsTerminalDspDownloadSite::FileDialog() {
  return m_frm.FileMenu() ? m_frm.FileMenu()->FileDialogState() : m_ownFiles;
}

clsTextSender::enmSendResult clsTerminalDspDownloadSite::SendTextWithDelays(const QString& strText,
                                                                            bool boolSendLineFeeds,
                                                                            qint32 lngChunkSize,
                                                                            double curSecondsDelay) {
  clsTextSendCommands* send = m_frm.FileMenu() ? m_frm.FileMenu()->SendCommands() : nullptr;
  // Without a file menu or its send commands nothing is sent, and the caller sees the same Refused
  // result it must handle anyway.
  if (!send) return clsTextSender::enmSendResult::Refused;
  return send->SendTextWithDelays(strText, boolSendLineFeeds, lngChunkSize, curSecondsDelay);
}

void clsTerminalDspDownloadSite::ResetSentCount() {
  if (m_frm.FileMenu() && m_frm.FileMenu()->SendCommands()) m_frm.FileMenu()->SendCommands()->Sender().ResetSentCount();
}

void clsTerminalDspDownloadSite::StopReceive() {
  if (m_frm.ScreenEngine()) m_frm.ScreenEngine()->StopReceive();
}
void clsTerminalDspDownloadSite::StartReceive() {
  if (m_frm.ScreenEngine()) m_frm.ScreenEngine()->StartReceive();
}
bool clsTerminalDspDownloadSite::Unloading() const { return m_frm.Unloading(); }

// Without port settings the answer is FlowControlNone, which a caller can't tell from a port
// really set to none.
int clsTerminalDspDownloadSite::TerminalFlowControl() {
  frmDualPortSettings* p = m_frm.PortSettings();
  return p ? p->FlowControl(frmDualPortSettings::TerminalPortIndex) : frmDualPortSettings::FlowControlNone;
}
void clsTerminalDspDownloadSite::SetTerminalFlowControlXOnXOff() {
  if (frmDualPortSettings* p = m_frm.PortSettings())
    p->setFlowControl(frmDualPortSettings::TerminalPortIndex, frmDualPortSettings::FlowControlXOnXOff);
}
void clsTerminalDspDownloadSite::OpenTerminalPort() { m_frm.PortOpenCommand(frmDualPortSettings::TerminalPortIndex); }
