#pragma once
// A loaded terminal window on stand-in neighbours, with the stand-ins at
// hand, and a recorder of the port settings model's events.
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"
#include "terminal/frmTerminal.h"
#include "tests/terminal/ArvelleWorkStationFake.h"
#include "tests/fakes/clsTerminalOptionsFake.h"
#include "tests/terminal/VexaWorkStationFake.h"
#include "tests/terminal/ZephrelWorkStationFake.h"
#include "tests/fakes/modFakeNeighbours.h"
#include "tests/terminal/AddMacroButtonFake.h"
#include "tests/terminal/RecipeBuilderFake.h"

#include <QStringList>
#include <functional>
#include <memory>

// A macro-button list of text buttons held in memory, one per caption.
class FakeMacroButtons : public IMacroButtons {
 public:
  explicit FakeMacroButtons(QStringList captions) : Captions(std::move(captions)) {}
  void setErrorLogObj(ErrorLogPtr) override {}
  qint32 Size() const override { return qint32(Captions.size()); }
  QString ButtonType(qint32 i) const override { return Has(i) ? QStringLiteral("text") : QString(); }
  QString ButtonCaption(qint32 i) const override { return Has(i) ? Captions.at(i) : QString(); }
  QString ButtonData(qint32 i) const override { return ButtonCaption(i); }
  QString ButtonTextData(qint32 i) const override { return ButtonCaption(i); }
  void AddTextButton(const QString& c, const QString&) override { Captions << c; }
  void AddRecipeButton(const QString& c, const QString&) override { Captions << c; }
  bool ReplaceRecipeButton(qint32 i, const QString& c, const QString&) override {
    if (!Has(i)) return false;
    Captions[i] = c;
    return true;
  }
  void RemoveButton(qint32 i) override {
    if (Has(i)) Captions.removeAt(i);
  }
  void RemoveAllButtons() override { Captions.clear(); }
  void SwapButtons(IMacroButtonCaptionSink*, qint32 a, qint32 b) override {
    if (Has(a) && Has(b)) Captions.swapItemsAt(a, b);
  }
  QStringList Captions;

 private:
  bool Has(qint32 i) const { return i >= 0 && i < Size(); }
};

// Empties the sections the terminal window reads and writes.
inline void ResetTerminalStore() {
  for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings", "ServicePassword"})
    modSettings::DeleteSetting(QString::fromLatin1(s));
}

struct TerminalFixture {
  std::unique_ptr<frmTerminal> w;
  // Set before Load: what the stand-in options and macro list say.
  std::function<void(clsTerminalOptionsFake&)> options;
  QStringList macroCaptions;
  // Set before Load: the macro-button list to use in place of the fake.
  std::function<std::shared_ptr<IMacroButtons>()> macroButtons;
  // Set before Load: the recipe builder to use in place of the fake.
  std::function<std::unique_ptr<IRecipeBuilder>()> recipeBuilder;
  // Set before Load: the VEXA work station to use in place of the fake.
  std::function<std::unique_ptr<IVexaWorkStation>()> vexaStation;
  // Set before Load: the Arvelle and Zephrel work stations in place of the fakes.
  std::function<std::unique_ptr<IArvelleWorkStation>()> arvelleStation;
  std::function<std::unique_ptr<IZephrelWorkStation>()> zephrelStation;
  // Set before Load: the DSP download over the terminal port (none by default).
  std::function<std::unique_ptr<ITerminalDspDownload>()> dspDownload;

  void Load(const QString& commandLine = QString(), bool otherInstance = false) {
    clsTerminalNeighbours n = modFakeNeighbours::MakeNeighbours();
    n.CreateVexaWorkStation = [] { return std::make_unique<clsVexaWorkStationFake>(); };
    n.CreateArvelleWorkStation = [] { return std::make_unique<clsArvelleWorkStationFake>(); };
    n.CreateZephrelWorkStation = [] { return std::make_unique<clsZephrelWorkStationFake>(); };
    n.CreateRecipeBuilder = [] { return std::make_unique<clsRecipeBuilderFake>(); };
    n.CreateAddMacroButton = [] { return std::make_unique<clsAddMacroButtonFake>(); };
    auto opt = options;
    n.CreateTerminalOptions = [opt] {
      auto o = std::make_unique<clsTerminalOptionsFake>();
      if (opt) opt(*o);
      return o;
    };
    const QStringList captions = macroCaptions;
    n.CreateMacroButtons = [captions] {
      return std::make_shared<FakeMacroButtons>(captions);
    };
    if (macroButtons) n.CreateMacroButtons = macroButtons;
    if (recipeBuilder) n.CreateRecipeBuilder = recipeBuilder;
    if (vexaStation) n.CreateVexaWorkStation = vexaStation;
    if (arvelleStation) n.CreateArvelleWorkStation = arvelleStation;
    if (zephrelStation) n.CreateZephrelWorkStation = zephrelStation;
    if (dspDownload) n.CreateDspDownload = dspDownload;
    w = std::make_unique<frmTerminal>(std::move(n));
    w->setCommandLine(commandLine);
    w->setOtherInstanceRunning(otherInstance);
    w->Form_Load();
  }
  clsVexaWorkStationFake* Vexa() const { return dynamic_cast<clsVexaWorkStationFake*>(w->VexaStation()); }
  clsArvelleWorkStationFake* Arvelle() const {
    return dynamic_cast<clsArvelleWorkStationFake*>(w->ArvelleStation());
  }
  clsZephrelWorkStationFake* Zephrel() const {
    return dynamic_cast<clsZephrelWorkStationFake*>(w->ZephrelStation());
  }
  clsRecipeBuilderFake* Recipe() const { return dynamic_cast<clsRecipeBuilderFake*>(w->RecipeBuilder()); }
  clsTerminalOptionsFake* Options() const { return dynamic_cast<clsTerminalOptionsFake*>(w->Options()); }
  frmDualPortSettings* Ports() const { return w->PortSettings(); }
};

// The model's port events (and what the stations saw), in order.
class PortEventRecorder : public QObject {
 public:
  PortEventRecorder(frmDualPortSettings* m, clsVexaWorkStationFake* v, clsArvelleWorkStationFake* a)
      : m_vexa(v), m_arvelle(a) {
    using M = frmDualPortSettings;
#define REC(sig) connect(m, &M::sig, this, [this] { Add(QStringLiteral(#sig)); })
    REC(TerminalPortOpened);
    REC(TerminalPortClosing);
    REC(TerminalPortClosed);
    REC(VexaPortOpened);
    REC(VexaPortClosing);
    REC(VexaPortClosed);
#undef REC
  }
  QStringList events;

 private:
  void Add(const QString& e) {
    // What the stations had seen when the event came (handlers run after).
    events << e + QStringLiteral(" vexa=%1 arvelle=%2")
                      .arg(m_vexa && m_vexa->Connected() ? "on" : "off", m_arvelle && m_arvelle->Connected() ? "on" : "off");
  }
  clsVexaWorkStationFake* m_vexa;
  clsArvelleWorkStationFake* m_arvelle;
};
