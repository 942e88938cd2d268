#pragma once
// The active scope as the scope window runs it: the widget-free state
// machine (clsScopeAcquisition) bound to the downloader, the 1 ms tick and
// the debug log, with what is shown going through the window's view
// (IScopeAcquisitionView). The site adds the downloader's read limits, the
// tick, the log's "frmScope: " prefix, the data folder, and the window's
// load state read as the machine asks it.
#include "common/clsErrorLog.h"
#include "scope/IScopeAcquisitionView.h"
#include "scope/core/clsScopeAcquisition.h"

#include <QMetaObject>
#include <array>

class clsXTimer;
class netDownload;

class clsScopeAcquisitionSite final : public IScopeAcquisitionPorts {
 public:
  // The downloader and the tick outlive the site; the site's handlers on
  // their signals go with it.
  clsScopeAcquisitionSite(IScopeAcquisitionView& view, netDownload& download, clsXTimer& tick, clsErrorLogRef& log);
  ~clsScopeAcquisitionSite() override;
  clsScopeAcquisitionSite(const clsScopeAcquisitionSite&) = delete;
  clsScopeAcquisitionSite& operator=(const clsScopeAcquisitionSite&) = delete;

  clsScopeAcquisition& Acquisition() { return m_acquisition; }

  void SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) override;
  void DownloadStart(const QUrl& url, const netDownload::Limits& limits) override;
  void DownloadCancel() override;
  void SetTimerEnabled(bool boolEnabled) override;
  ScopeSetupValues SetupValues() const override { return m_view.SetupValues(); }
  bool StartEnabled() const override { return m_view.StartEnabled(); }
  void SetStartEnabled(bool boolEnabled) override { m_view.SetStartEnabled(boolEnabled); }
  bool StopEnabled() const override { return m_view.StopEnabled(); }
  void SetStatus(const QString& strStatus) override { m_view.ShowScopeStatus(strStatus); }
  void SetupRefused(ScopeSettingBox box, const QString& strTitle, const QString& strText) override {
    m_view.RefuseSetting(box, strTitle, strText);
  }
  void ShowTcpIpRequired() override { m_view.ShowTcpIpRequired(); }
  void Log(const QString& strText) override;
  bool FormLoading() const override;
  bool FormUnloaded() const override { return m_view.LoadState() == ScopeLoadState::Unloaded; }
  bool CsvExportRunning() const override { return m_view.CsvExportRunning(); }
  QString DataFolder() const override;
  QString NewestCachedPath() const override { return m_view.NewestCachedPath(); }
  void StoreCapture(const QString& strPath, const QString& strFileName, const QByteArray& bytData) override {
    m_view.StoreCapture(strPath, strFileName, bytData);
  }

 private:
  IScopeAcquisitionView& m_view;
  netDownload& m_download;
  clsXTimer& m_tick;
  clsErrorLogRef& m_log;
  clsScopeAcquisition m_acquisition{*this};
  std::array<QMetaObject::Connection, 3> m_connections;
};
