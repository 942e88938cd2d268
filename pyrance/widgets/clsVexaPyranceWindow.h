/*
 * Lets the station drive the form through an abstract interface, so that it needs no knowledge of
 * the form's class. Short forwards are written inline here, and those that convert or check their
 * arguments are in the source file. The object's own state is just the form and the put handler;
 * what the window displays is held by the form and its panel. An owner sets the put handler before
 * puts are expected, since earlier ones are dropped.
 */
#pragma once
// The Pyrance work station as the VEXA work station drives it: the
// station's calls map onto frmPyranceWorkStation, its menu requests go to
// the owner's request handler, its puts (the value in the unit's units) to
// the put handler, and its window and port requests through Events().
//
// The window keeps its own settings section and its own caption rule
// ("RF Work Station - ..."), whatever name the owner passes.
#include "pyrance/widgets/frmPyranceWorkStation.h"
#include "vexachildren/IVexaPyranceWindow.h"

#include <memory>

// Owns its form through a unique_ptr, which also makes the object impossible to copy.
class clsVexaPyranceWindow final : public IVexaPyranceWindow {
 public:
  clsVexaPyranceWindow();
  ~clsVexaPyranceWindow() override;

  // The pointer is borrowed: it stays valid while this object lives and must not be deleted by the
  // caller.
  frmPyranceWorkStation* Form() const { return m_form.get(); }
  // A put value as the station's put path takes it.
  static Variant ToVariant(const QVariant& v);

  // ---- IVexaChildWindow ----
  QWidget* Window() override;
  clsChildWindowEvents* Events() override;
  // Accepts the section name and discards it, so a call changes nothing.
  void setWinRegistrySection(const QString&) override {}
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void Load() override;
  void Unload() override;
  void setCaption(const QString& strCaption) override;
  void setMenuVisible(const QString& strMenuName, bool boolVisible) override;
  void setToolbarButtonVisible(int intButtonIndex, bool boolVisible) override;
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) override;
  void Restore() override;

  // ---- IVexaPyranceWindow ----
  void SetConnectionStatus(const QString& strConnectionStatus) override;
  // Takes panel numbers from 1; numbers other than 1 and 2 have no effect.
  void setUnitStatusPanel(int intPanel, const QString& strText) override;
  void Disconnect() override;
  void PutSingleFinished(bool boolSuccess, qint16 intVexaCommandIndex) override;
  // Goes to the panel directly, without a method of the form in between.
  void ClearPutFeedback(int intCommandIndex) override { m_form->Panel().ClearPutFeedback(intCommandIndex); }
  // Does nothing when objVexaParser is null. The list model is handed on by reference, so the form
  // works on the caller's own object.
  void AddItems(clsVexaParser* objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                int intFrequencyTuningAlgorithm) override;
  void ControlTextDefault(int intCommandIndex, const Variant& vntData) override;
  void setAutoInterfaceEnable(bool boolAutoEnable) override;
  void setStatusText(int intIndex, const QString& strText) override;
  void Connect() override;
  // The data arrives as a Variant and is converted to a QVariant before the form sees it, the
  // reverse of what ToVariant does for puts.
  void DisplayData(qint16 intVexaCommandIndex, const Variant& vntData) override;
  void FaultsWarningsTabEnabled(bool boolFaultsEnabled, bool boolWarningsEnabled) override;
  void setPulseEdgePlotEnabled(bool b) override { m_form->setPulseEdgePlotEnabled(b); }
  void setSmithChartEnabled(bool b) override { m_form->setSmithChartEnabled(b); }
  void setShowAdvancedOptions(bool b) override { m_form->setShowAdvancedOptions(b); }
  void SetDataLoggingStatus(bool boolStartEnabled, bool boolStopEnabled, const QString& strStatus) override {
    m_form->SetDataLoggingStatus(boolStartEnabled, boolStopEnabled, strStatus);
  }
  void setStripChartSaveGraphAsEnabled(bool b) override { m_form->setStripChartSaveGraphAsEnabled(b); }
  void setStripChartPrintGraphEnabled(bool b) override { m_form->setStripChartPrintGraphEnabled(b); }
  void setScatterPlotSaveAsEnabled(bool b) override { m_form->setScatterPlotSaveAsEnabled(b); }
  void setScatterPlotPrintEnabled(bool b) override { m_form->setScatterPlotPrintEnabled(b); }
  void setPulseEdgePlotSaveGraphAsEnabled(bool b) override { m_form->setPulseEdgePlotSaveGraphAsEnabled(b); }
  void setPulseEdgePlotPrintGraphEnabled(bool b) override { m_form->setPulseEdgePlotPrintGraphEnabled(b); }
  void setSmithChartSaveGraphAsEnabled(bool b) override { m_form->setSmithChartSaveGraphAsEnabled(b); }
  void setScopeOpenEnabled(bool b) override { m_form->setScopeOpenEnabled(b); }
  void setScopeSaveAsEnabled(bool b) override { m_form->setScopeSaveAsEnabled(b); }
  void setScopePrintEnabled(bool b) override { m_form->setScopePrintEnabled(b); }
  void setSmithChartTestChecked(bool b) override { m_form->setSmithChartTestChecked(b); }
  // The form stores this handler itself. The put handler below stays in this class instead,
  // because a put value must be converted before it is handed over.
  void setRequestHandler(std::function<void(PyranceRequest, bool)> handler) override {
    m_form->setRequestHandler(std::move(handler));
  }
  // Replaces the earlier handler. An empty function is allowed and makes later puts go nowhere.
  // The arguments are the command index, the converted value and the save flag.
  void setPutHandler(std::function<void(qint16, const Variant&, bool)> handler) override {
    m_putHandler = std::move(handler);
  }
  // Calls the form's menu click handler, so a download started by the station runs the same code
  // as that handler.
  void RunSystemControllerDownload() override { m_form->mnuToolsDownloadPyranceSysCtrlPpcFpga_Click(); }

  // Not an override: a caller needs this concrete type, not the interface, to set the factory.
  void setSystemControllerDownloadFactory(PyranceSystemControllerDownloadFactory factory) {
    m_form->setSystemControllerDownloadFactory(std::move(factory));
  }

 private:
  // The form is built without a parent, so no Qt parent deletes it and this pointer is its sole
  // owner.
  std::unique_ptr<frmPyranceWorkStation> m_form;
  std::function<void(qint16, const Variant&, bool)> m_putHandler;
};
