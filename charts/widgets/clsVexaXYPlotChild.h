#pragma once
// The scatter and the pulse-edge plot as children of the VEXA work station:
// both are the X-Y plot window, so the load order (section, load, log),
// the notices (save state, a series ticked or unticked), Clear All Axes,
// the points, the item look-ups and the restore of a series' choice by
// the chooser's text are one adapter; each plot's own interface picks the
// members the station uses of it.
#include "charts/widgets/clsVexaChartChild.h"
#include "charts/widgets/frmScatterPlot.h"

#include <QCheckBox>
#include <QComboBox>

template <typename Interface, typename Form>
class clsVexaXYPlotChild : public clsVexaChartChild<Interface, Form> {
  using Base = clsVexaChartChild<Interface, Form>;

 public:
  clsVexaXYPlotChild() : Base(std::make_unique<Form>()) {
    frmScatterPlot* f = this->m_form.get();
    clsChildWindowNotices* n = &this->m_notices;
    QObject::connect(f, &frmScatterPlot::SaveGraphAsEnabledChange, n, &clsChildWindowNotices::SaveGraphAsEnabledChange);
    QObject::connect(f, &frmScatterPlot::AxisChanged, n, &clsChildWindowNotices::AxisChanged);
  }

  void setWinRegistrySection(const QString& s) override { this->m_form->setWinRegistrySection(s); }
  void setErrorLogObj(ErrorLogPtr log) override { this->m_form->setErrorLogObj(std::move(log)); }
  void Load() override { this->m_form->Load(); }
  void Unload() override { this->m_form->Unload(); }

  void AppendPoint(int intAxis, float sngXValue, float sngYValue) override {
    this->m_form->AppendPoint(intAxis, sngXValue, sngYValue);
  }
  bool YListIndex(int intAxis, int intYListIndex) const override {
    return InRange(intAxis) && this->m_form->YListIndex(intAxis, intYListIndex);
  }
  bool SeriesActive(int intAxis) const override {
    return InRange(intAxis) && this->m_form->chkActive[size_t(intAxis)]->isChecked();
  }

 protected:
  static bool InRange(int n) { return n >= 0 && n < frmScatterPlot::SeriesCount; }
  // Chooses the entry of that text, as the user's choice would.
  static bool Choose(QComboBox* chooser, const QString& text) {
    const int at = chooser ? chooser->findText(text, Qt::MatchExactly) : -1;
    if (at < 0) return false;
    chooser->setCurrentIndex(at);
    return true;
  }
  bool Tick(int intAxis, bool boolActive) {
    if (!InRange(intAxis)) return false;
    this->m_form->chkActive[size_t(intAxis)]->setChecked(boolActive);
    return true;
  }

  void RunOwnCommand(VexaChildCommand c) override {
    if (c == VexaChildCommand::ClearAllAxes) this->m_form->mnuViewClearAllAxes_Click();
  }
  bool OwnCommandEnabled(VexaChildCommand c) const override {
    return c == VexaChildCommand::ClearAllAxes && this->m_form->Commands().isEnabled(QStringLiteral("mnuViewClearAllAxes"));
  }
};
