/*
 * Hands the station's calls to the strip chart form and sends the form's notices back through
 * signal-to-signal connections made in the constructor. Commands arrive as VexaChildCommand
 * values: RunOwnCommand carries them out and OwnCommandEnabled answers for the same set, so a
 * command added to one switch needs its case in the other. Lists, points, axes and the scrolling
 * type are all kept by the form.
 */
#include "charts/widgets/clsVexaStripChartWindow.h"

#include <QCheckBox>
#include <QComboBox>

clsVexaStripChartWindow::clsVexaStripChartWindow() : clsVexaChartChild(std::make_unique<frmStripChart>()) {
  // The form was created in the base class initializer, so it exists before the first connection
  // is made.
  frmStripChart* f = m_form.get();
  clsChildWindowNotices* n = &m_notices;
  QObject::connect(f, &frmStripChart::SaveGraphAsEnabledChange, n, &clsChildWindowNotices::SaveGraphAsEnabledChange);
  QObject::connect(f, &frmStripChart::PrintGraphEnabledChange, n, &clsChildWindowNotices::PrintGraphEnabledChange);
  QObject::connect(f, &frmStripChart::YAxisActivated, n, &clsChildWindowNotices::YAxisActivated);
  QObject::connect(f, &frmStripChart::YAxisDeactivated, n, &clsChildWindowNotices::YAxisDeactivated);
}

void clsVexaStripChartWindow::setWinRegistrySection(const QString& s) { m_form->setWinRegistrySection(s); }
void clsVexaStripChartWindow::setErrorLogObj(ErrorLogPtr log) { m_form->setErrorLogObj(std::move(log)); }
void clsVexaStripChartWindow::Load() { m_form->Load(); }
void clsVexaStripChartWindow::Unload() { m_form->Unload(); }

bool clsVexaStripChartWindow::LoadList(const QStringList& list, const QList<bool>& booleans,
                                       const QList<bool>& notGraphed) {
  // All three lists get the same WithSpare treatment, because entry i of each describes the same
  // item; changing one alone would put them out of step.
  return m_form->LoadList(WithSpare(list), WithSpare(booleans), WithSpare(notGraphed));
}

void clsVexaStripChartWindow::AppendSinglePoint(int axis, float v) { m_form->AppendSinglePoint(axis, v); }
void clsVexaStripChartWindow::AppendBooleanPoint(int axis, bool v) { m_form->AppendBooleanPoint(axis, v); }

bool clsVexaStripChartWindow::SetYAxis(int axis, const QString& caption, bool active) {
  return m_form->SetYAxis(axis, caption, active);
}

void clsVexaStripChartWindow::RunOwnCommand(VexaChildCommand c) {
  switch (c) {
    case VexaChildCommand::ClearAllAxes: m_form->mnuViewClearAllAxes_Click(); break;
    case VexaChildCommand::SetTimeScrollingAutoFit: m_form->mnuViewSetTimeScrollingAutoFit_Click(); break;
    case VexaChildCommand::SetTimeScrolling: m_form->mnuViewSetTimeScrolling_Click(); break;
    // 0 is the fixed and 1 the scrolling time axis; OwnCommandEnabled compares with the same two
    // numbers.
    case VexaChildCommand::TimeAxisFixed: m_form->setScrollingType(0); break;
    case VexaChildCommand::TimeAxisScrolling: m_form->setScrollingType(1); break;
    // Commands without a case here are ignored, and OwnCommandEnabled reports them as disabled.
    default: break;
  }
}

// The two time-axis options read as their selection, the other commands
// as their menu items.
bool clsVexaStripChartWindow::OwnCommandEnabled(VexaChildCommand c) const {
  clsCommandSurface& s = m_form->Commands();
  switch (c) {
    case VexaChildCommand::ClearAllAxes: return s.isEnabled(QStringLiteral("mnuViewClearAllAxes"));
    case VexaChildCommand::SetTimeScrollingAutoFit: return s.isEnabled(QStringLiteral("mnuViewSetTimeScrollingAutoFit"));
    case VexaChildCommand::SetTimeScrolling: return s.isEnabled(QStringLiteral("mnuViewSetTimeScrolling"));
    case VexaChildCommand::TimeAxisFixed: return m_form->ScrollingType() == 0;
    case VexaChildCommand::TimeAxisScrolling: return m_form->ScrollingType() == 1;
    default: return false;
  }
}
