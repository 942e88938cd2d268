#pragma once
// A VEXA work station over fake children that share one journal, on
// an isolated settings store and a fixed virtual screen.
#include "common/clsErrorLog.h"
#include "common/modSettings.h"
#include "vexastation/frmVexaWorkStation.h"
#include "vexastation/modVexaStationSettings.h"
#include "tests/vexastation/clsFakeScope.h"

#include <QStringList>
#include <memory>

// The common record of any fake child.
struct ChildRecord {
  QString Section, Caption;
  ErrorLogPtr Log;
  QSet<QString> HiddenMenus;
  QSet<int> HiddenButtons;
  bool Loaded = false;
};

inline ChildRecord Record(IVexaChildWindow* c) {
  ChildRecord r;
  if (auto* s = dynamic_cast<clsFakeVexaChildRecord*>(c))
    r = ChildRecord{s->Section, s->Caption, s->Log, s->HiddenMenus, s->HiddenButtons, s->Loaded};
  return r;
}

struct VexaStationFixture {
  // 1920 x 1080 pixels.
  modVexaStationSettings::Screen Screen{0, 0, 28800, 16200};
  clsVexaChildJournal Journal = std::make_shared<QStringList>();
  ErrorLogPtr Log = std::make_shared<clsErrorLog>();
  std::unique_ptr<frmVexaWorkStation> Station;

  explicit VexaStationFixture(bool boolLoad = true, clsVexaStationChildren children = {}) {
    if (!children.CreateStripChart) children = FakeChildren(Journal);
    Station = std::make_unique<frmVexaWorkStation>(std::move(children));
    Station->setVirtualScreenSource([this] { return Screen; });
    Station->AsWorkStation().setErrorLogObj(Log);
    if (boolLoad) Station->AsWorkStation().Load();
  }
  ~VexaStationFixture() {
    if (Station) Station->AsWorkStation().Unload();
  }
  // The journal's entries of one child, without its name.
  QStringList Calls(const QString& name) const {
    QStringList out;
    for (const QString& e : *Journal)
      if (e.startsWith(name + QLatin1Char('.'))) out << e.mid(name.size() + 1);
    return out;
  }
  clsFakePyrance* Pyrance() const { return dynamic_cast<clsFakePyrance*>(Station->frmPyrance()); }
  static void ClearSection() { modSettings::DeleteSetting(modVexaStationSettings::Section); }
  static QString Stored(const QString& key) {
    return modSettings::GetSetting(modVexaStationSettings::Section, key, QStringLiteral("<none>"));
  }
};
