#pragma once
// Plays the VEXA work station's side of the Pyrance panel's puts: every
// SendVexaPutCommand is recorded in order, and a put to be kept as last
// sent is handed straight back through ControlTextDefault, as the work
// station does once it has recorded it.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "pyrance/clsPyrancePanel.h"

#include <QObject>
#include <QVariant>
#include <vector>

struct clsFakeVexaOwner {
  struct Put {
    int index;
    QVariant value;
    bool save;
  };

  explicit clsFakeVexaOwner(clsPyrancePanel& panel) : m_panel(panel) {
    QObject::connect(&panel, &clsPyrancePanel::SendVexaPutCommand, &panel,
                     [this](int index, QVariant& value, bool save) {
                       puts.push_back({index, value, save});
                       if (save && handBack) m_panel.ControlTextDefault(index, value);
                     });
    QObject::connect(&panel, &clsPyrancePanel::AutoInterfaceEnableClick, &panel, [this] { ++autoClicks; });
  }

  std::vector<Put> puts;
  int autoClicks = 0;
  bool handBack = true;

 private:
  clsPyrancePanel& m_panel;
};

// A loaded panel on the test clock with scripted message boxes, its puts
// going to the stand-in.
struct clsFakeOwnedPanel {
  clsTestClock clock;
  clsScriptedDialogService dialogs;
  clsPyrancePanel panel;
  clsFakeVexaOwner vexa{panel};

  clsFakeOwnedPanel() {
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    panel.Form_Load();
  }
};
