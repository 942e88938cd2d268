/*
 * Joins the acquisition state machine to the real scope window, downloader and tick. Signals from
 * the downloader and the tick go into m_acquisition, whose requests come back through the port
 * overrides here and end at the view, the downloader, the timer or the log. The site holds
 * references only, so whatever it is given must outlive it.
 */
#include "scope/clsScopeAcquisitionSite.h"

#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "scope/core/netDownload.h"

clsScopeAcquisitionSite::clsScopeAcquisitionSite(IScopeAcquisitionView& view, netDownload& download, clsXTimer& tick,
                                                 clsErrorLogRef& log)
    : m_view(view), m_download(download), m_tick(tick), m_log(log) {
  // The sender is also the context object, so Qt drops these handlers when the sender dies, not
  // when the site does. The handles are kept for the destructor.
  m_connections = {
      QObject::connect(&download, &netDownload::DownloadSuccess, &download,
                       [this](const QByteArray& b) { m_acquisition.netScope_DownloadSuccess(b); }),
      QObject::connect(&download, &netDownload::DownloadFail, &download,
                       [this](const QString& t) { m_acquisition.netScope_DownloadFail(t); }),
      QObject::connect(&tick, &clsXTimer::Tick, &tick, [this] { m_acquisition.tmrScopeUpdate_Timer(); }),
  };
}

// Without this, a later signal would call a lambda whose captured site is gone.
clsScopeAcquisitionSite::~clsScopeAcquisitionSite() {
  for (const QMetaObject::Connection& c : m_connections) QObject::disconnect(c);
}

void clsScopeAcquisitionSite::SendVexaPutCommand(qint16 index, const Variant& v) { m_view.RaisePut(index, v); }
void clsScopeAcquisitionSite::SendVexaPutCommandDescription(const QString& d, const Variant& v) {
  m_view.RaisePutByDescription(d, v);
}

void clsScopeAcquisitionSite::DownloadStart(const QUrl& url, const netDownload::Limits& limits) {
  // The limits go in first, so that this download starts with them.
  m_download.setReadLimits(limits);
  m_download.DownloadStart(url);
}
void clsScopeAcquisitionSite::DownloadCancel() { m_download.DownloadCancel(); }
void clsScopeAcquisitionSite::SetTimerEnabled(bool b) { m_tick.setEnabled(b); }
void clsScopeAcquisitionSite::Log(const QString& text) { m_log.LogError(QStringLiteral("frmScope: ") + text); }

// Before the load has run, as during it, the window's controls are not
// yet what the user chose.
bool clsScopeAcquisitionSite::FormLoading() const {
  const ScopeLoadState s = m_view.LoadState();
  return s == ScopeLoadState::Created || s == ScopeLoadState::Loading;
}

QString clsScopeAcquisitionSite::DataFolder() const { return modMain::GetDataFolder(); }
