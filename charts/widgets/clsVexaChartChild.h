#pragma once
// What the VEXA work station's four chart children have in common, over
// the chart window they wrap: the window and its request family, the
// caption, the owner-hidden menus and buttons, the VEXA port mirror,
// Restore, and the Save and Print commands with their menu items' states.
// Each chart's own adapter adds its load order, its notices and the
// members the read-back dispatch feeds.
#include "common/clsChildWindowEvents.h"
#include "common/clsChildWindowNotices.h"
#include "vexachildren/IVexaChildWindow.h"

#include <QList>
#include <QString>
#include <memory>

class frmDualPortSettings;

template <typename Interface, typename Form>
class clsVexaChartChild : public Interface {
 public:
  explicit clsVexaChartChild(std::unique_ptr<Form> form) : m_form(std::move(form)) {}

  Form* Chart() const { return m_form.get(); }

  QWidget* Window() override { return m_form.get(); }
  clsChildWindowEvents* Events() override { return EventsOf(m_form->Events()); }
  clsChildWindowNotices* Notices() override { return &m_notices; }
  void setCaption(const QString& strCaption) override { m_form->setWindowTitle(strCaption); }
  void setMenuVisible(const QString& strMenuName, bool boolVisible) override {
    m_form->Commands().setVisible(strMenuName, boolVisible);
  }
  void setToolbarButtonVisible(int intButtonIndex, bool boolVisible) override {
    m_form->Commands().setButtonVisible(intButtonIndex, boolVisible);
  }
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) override {
    m_form->SetVexaPortStatus(frmPortSettings, strWindowCaption);
  }
  // A hidden chart has no state to go back to.
  void Restore() override {
    if (m_form->isVisible()) m_form->Restore();
  }
  void RunCommand(VexaChildCommand c) override {
    switch (c) {
      case VexaChildCommand::SaveGraphAs: m_form->mnuFileSaveGraphAs_Click(); break;
      case VexaChildCommand::PrintGraph: m_form->mnuFilePrintGraph_Click(); break;
      default: RunOwnCommand(c); break;
    }
  }
  bool CommandEnabled(VexaChildCommand c) const override {
    switch (c) {
      case VexaChildCommand::SaveGraphAs: return m_form->Commands().isEnabled(QStringLiteral("mnuFileSaveGraphAs"));
      case VexaChildCommand::PrintGraph: return m_form->Commands().isEnabled(QStringLiteral("mnuFilePrintGraph"));
      default: return OwnCommandEnabled(c);
    }
  }

 protected:
  // The commands only some charts have.
  virtual void RunOwnCommand(VexaChildCommand) {}
  virtual bool OwnCommandEnabled(VexaChildCommand) const { return false; }

  // The chart windows take their item lists with one spare last element;
  // the station hands exactly one per item.
  template <typename T>
  static QList<T> WithSpare(QList<T> list) {
    list.append(T{});
    return list;
  }

  std::unique_ptr<Form> m_form;
  clsChildWindowNotices m_notices;

 private:
  static clsChildWindowEvents* EventsOf(clsChildWindowEvents& e) { return &e; }
  static clsChildWindowEvents* EventsOf(clsChildWindowEvents* e) { return e; }
};
