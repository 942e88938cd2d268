#pragma once
// The Smith chart as a child of the VEXA work station: the station's calls
// mapped onto frmSmithChartMulti (section, then load, then the log, which
// the adapter keeps alive for the chart), its save notice, Clear All
// Channels and the gamma pairs of the read-back dispatch.
#include "charts/widgets/clsVexaChartChild.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "vexachildren/IVexaChartWindows.h"

class clsVexaSmithChartWindow final : public clsVexaChartChild<IVexaSmithChartWindow, frmSmithChartMulti> {
 public:
  clsVexaSmithChartWindow() : clsVexaChartChild(std::make_unique<frmSmithChartMulti>()) {
    QObject::connect(m_form.get(), &frmSmithChartMulti::SaveGraphAsEnabledChange, &m_notices,
                     &clsChildWindowNotices::SaveGraphAsEnabledChange);
  }
  // The chart may log while it goes; the log it was given goes after it.
  ~clsVexaSmithChartWindow() override { m_form->ErrorLogObj(nullptr); }

  void setWinRegistrySection(const QString& s) override { m_form->WinRegistrySection(s); }
  void setErrorLogObj(ErrorLogPtr log) override {
    m_log = std::move(log);
    m_form->ErrorLogObj(m_log.get());
  }
  void Load() override { m_form->Load(); }
  void Unload() override { m_form->Unload(); }

  bool AppendGammaPointDegrees(int intChannel, double dblMagnitude, double dblDegrees) override {
    if (intChannel < 0 || intChannel >= frmSmithChartMulti::ChannelTotal) return false;
    return m_form->AppendGammaPointDegrees(qint16(intChannel), PolarNumber{dblMagnitude, dblDegrees}) ==
           SmithAppendResult::Stored;
  }

 protected:
  void RunOwnCommand(VexaChildCommand c) override {
    if (c == VexaChildCommand::ClearAllChannels) m_form->mnuViewClearAllChannels_Click();
  }
  bool OwnCommandEnabled(VexaChildCommand c) const override {
    return c == VexaChildCommand::ClearAllChannels &&
           m_form->Commands().isEnabled(QStringLiteral("mnuViewClearAllChannels"));
  }

 private:
  ErrorLogPtr m_log;
};
