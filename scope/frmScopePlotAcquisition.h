/*
 * Hands clsScopeAcquisition's requests to the window: the inline methods read or call the
 * frmScopePlot given at construction, whose private members are in reach because this class is
 * nested in it. The only state held is that reference, so the inline answers follow the window as
 * it is at the moment of the call.
 */
#pragma once
// How frmScopePlot serves its active scope: the ports of
// clsScopeAcquisition over the window's controls, tick, status bar,
// downloader and cache. Only the window's own sources include this.
#include "scope/frmScopePlot.h"

class frmScopePlot::AcquisitionPorts : public IScopeAcquisitionPorts {
 public:
  explicit AcquisitionPorts(frmScopePlot& form) : f(form) {}

  void SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void SendVexaPutCommandDescription(const QString& strVexaDescription, const Variant& vntData) override;
  void DownloadStart(const QUrl& url, const netDownload::Limits& limits) override;
  void DownloadCancel() override;
  void SetTimerEnabled(bool boolEnabled) override;
  ScopeSetupValues SetupValues() const override { return f.SetupValues(); }
  bool StartEnabled() const override;
  void SetStartEnabled(bool boolEnabled) override;
  bool StopEnabled() const override;
  void SetStatus(const QString& strStatus) override { f.SetStatusPanel(1, strStatus); }
  void SetupRefused(ScopeSettingBox box, const QString& strTitle, const QString& strText) override;
  void ShowTcpIpRequired() override;
  void Log(const QString& strText) override;
  // Either flag alone counts as loading: the form reports it until m_loaded is set, and again
  // while boolFormLoading is raised.
  bool FormLoading() const override { return !f.m_loaded || f.boolFormLoading; }
  bool FormUnloaded() const override { return f.boolFormUnloaded; }
  bool CsvExportRunning() const override;
  QString DataFolder() const override;
  QString NewestCachedPath() const override;
  void StoreCapture(const QString& strPath, const QString& strFileName, const QByteArray& bytData) override {
    f.StoreCapture(strPath, strFileName, bytData);
  }

 private:
  // Borrowed, not owned: the form must outlive this object.
  frmScopePlot& f;
};
