#pragma once
// Stands in for a child window of the VEXA work station until it is built:
// a plain window that raises Activated when it becomes active and only
// hides when closed (raising Closing), and records every call the station
// makes, in order, in a journal shared by all stand-ins of one station
// ("StripChart.Load", "StripChart.setWinRegistrySection VexaStripChart").
#include "common/clsChildWindowEvents.h"
#include "terminal/standins/clsStandInWindow.h"
#include "vexastation/IVexaChildWindow.h"

#include <QSet>
#include <QStringList>
#include <memory>

using clsVexaStandInJournal = std::shared_ptr<QStringList>;

template <typename Interface = IVexaChildWindow>
class clsVexaChildStandIn : public Interface {
 public:
  clsVexaChildStandIn(const QString& strName, clsVexaStandInJournal journal)
      : m_name(strName), m_journal(std::move(journal)), m_window(std::make_unique<clsStandInWindow>(strName)) {
    QObject::connect(m_window.get(), &clsStandInWindow::Activated, &m_events,
                     [this] { m_events.Raise(ChildWindowEvent::Activated); });
    QObject::connect(m_window.get(), &clsStandInWindow::Closing, &m_events,
                     [this] { m_events.Raise(ChildWindowEvent::Closing); });
  }

  QWidget* Window() override { return m_window.get(); }
  clsChildWindowEvents* Events() override { return &m_events; }
  void setWinRegistrySection(const QString& s) override {
    Section = s;
    Note(QStringLiteral("setWinRegistrySection ") + s);
  }
  void setErrorLogObj(ErrorLogPtr log) override {
    Log = std::move(log);
    Note(QStringLiteral("setErrorLogObj"));
  }
  void Load() override {
    Loaded = true;
    Note(QStringLiteral("Load"));
  }
  void Unload() override {
    Loaded = false;
    Note(QStringLiteral("Unload"));
  }
  void setCaption(const QString& s) override {
    Caption = s;
    m_window->setWindowTitle(s);
    Note(QStringLiteral("setCaption ") + s);
  }
  void setMenuVisible(const QString& name, bool visible) override {
    if (visible) {
      HiddenMenus.remove(name);
    } else {
      HiddenMenus.insert(name);
    }
  }
  void setToolbarButtonVisible(int index, bool visible) override {
    if (visible) {
      HiddenButtons.remove(index);
    } else {
      HiddenButtons.insert(index);
    }
  }

  // ---- What a test can see ----
  QString Name() const { return m_name; }
  QString Section;
  QString Caption;
  ErrorLogPtr Log;
  bool Loaded = false;
  QSet<QString> HiddenMenus;
  QSet<int> HiddenButtons;

 protected:
  void Note(const QString& what) {
    if (m_journal) m_journal->append(m_name + QLatin1Char('.') + what);
  }

 private:
  QString m_name;
  clsVexaStandInJournal m_journal;
  std::unique_ptr<clsStandInWindow> m_window;
  clsChildWindowEvents m_events;
};
