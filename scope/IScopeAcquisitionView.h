#pragma once
// What the active scope's site (clsScopeAcquisitionSite) needs of the
// scope window: the setting controls' values, the Start and Stop buttons,
// the status panel, the boxes it shows, the window's load state, and the
// window's store of a capture. The window implements it over its
// controls; a test gives the site a fake.
#include "protocols/Variant.h"
#include "scope/core/clsScopeAcquisition.h"

#include <QByteArray>
#include <QString>

// Where the window is in its life: created, inside its load, loaded,
// unloaded (an unload before the load leaves it unloaded for good).
enum class ScopeLoadState { Created, Loading, Loaded, Unloaded };

class IScopeAcquisitionView {
 public:
  virtual ~IScopeAcquisitionView() = default;

  // The two put events towards the window's owner.
  virtual void RaisePut(qint16 intVexaCommandIndex, const Variant& vntData) = 0;
  virtual void RaisePutByDescription(const QString& strVexaDescription, const Variant& vntData) = 0;

  // The setting controls, read as the setup sends them.
  virtual ScopeSetupValues SetupValues() const = 0;
  virtual bool StartEnabled() const = 0;
  virtual void SetStartEnabled(bool boolEnabled) = 0;
  virtual bool StopEnabled() const = 0;
  // Status panel 1.
  virtual void ShowScopeStatus(const QString& strStatus) = 0;
  // A warning box, then the focus to the setting's box, all selected.
  virtual void RefuseSetting(ScopeSettingBox box, const QString& strTitle, const QString& strText) = 0;
  virtual void ShowTcpIpRequired() = 0;

  virtual ScopeLoadState LoadState() const = 0;
  // The CSV export of the shown file is running (the store waits for it).
  virtual bool CsvExportRunning() const = 0;
  // The path of the newest file of the window's cache.
  virtual QString NewestCachedPath() const = 0;
  // Shows the capture, writes it to strPath and enters it in the cache.
  virtual void StoreCapture(const QString& strPath, const QString& strFileName, const QByteArray& bytData) = 0;
};
