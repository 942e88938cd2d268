// Every declared settings key of the windows and options models, fed the
// hand-edited texts that trip private conversions: each window must hold
// what the shared reader makes of the text, the same as it holds for the
// reader's own text of that value (or for nothing stored where the text
// gives the default, or for a text no rule reads where a fault keeps the
// control as it was).
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmScatterPlot.h"
#include "charts/widgets/frmStripChart.h"
#include "charts/widgets/frmXAxisRange.h"
#include "common/clsSettingsReader.h"
#include "common/clsSettingsTable.h"
#include "common/modSettings.h"
#include "datalog/frmDataLoggingOptions.h"
#include "downloads/clsPyranceDownload.h"
#include "downloads/modPyranceDownload.h"
#include "io/frmDualPortSettings.h"
#include "pulsesmith/clsSmithChartSettings.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"
#include "pyrance/clsPyrancePanel.h"
#include "scope/core/clsScopeAcquisition.h"
#include "scope/frmScopePlot.h"
#include "terminal/modTerminalGeometry.h"
#include "terminaltools/clsTerminalOptions.h"
#include "tests/terminal/TerminalWindowSupport.h"
#include "vexastation/modVexaStationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Held = QHash<QString, QString>;

// One window or options model under test. Its load function must tell a value for each non-text
// key in its tables, and the keys must be unique within the window, because Held is looked up by
// key alone, without the section.
struct Window {
  QString name;
  // A function rather than a stored list, so the tables are made on demand; it returns a vector
  // because one window can read several tables, as the port settings do with one per port.
  std::function<std::vector<clsSettingsTable>()> tables;
  // Loads the window from the store as it is and tells what it holds for
  // each key it reads.
  std::function<Held()> load;
};

// Puts numbers and flags in one comparable form: true becomes "1", false "0", and 2.50 becomes
// "2.5". Twelve significant digits keep a 32-bit colour exact, since its largest value,
// 4294967295, has ten.
QString N(double v) { return QString::number(v, 'g', 12); }

// Many models use the same key names, FormWidth and BackgroundColor among them, so separate
// sections keep one model's texts from another. The scatter plot and the pulse-edge plot do share
// a section, which works because the store is cleared around each test row.
const QString DataLogSection = QStringLiteral("StoredSettingsDataLogging");
const QString ScopeSection = QStringLiteral("StoredSettingsScope");
const QString SmithSection = QStringLiteral("StoredSettingsSmithChart");
const QString ScatterSection = QStringLiteral("StoredSettingsScatterPlot");
const QString StripSection = QStringLiteral("StoredSettingsStripChart");
const QString OptionsSection = QStringLiteral("StoredSettingsTerminalOptions");

Held LoadTerminal() {
  TerminalFixture f;
  f.Load(QString(), true);
  frmTerminal& w = *f.w;
  // WindowState is told as 2 when maximized and 0 for anything else, so other states can't be told
  // apart here.
  return {{"AppInstanceCount", N(w.InstanceCount())},
          {"WindowLeft", N(w.x())},
          {"WindowTop", N(w.y())},
          {"WindowWidth", N(w.width())},
          {"WindowHeight", N(w.height())},
          {"WindowState", N(w.isMaximized() ? 2 : 0)},
          {"HistoryOpen", N(w.HistoryVisible())},
          {"HistoryHeight", N(w.HistoryHeight())},
          {"ShowAdvanced", N(w.AdvancedOptionsVisible())}};
}

Held LoadPorts() {
  frmDualPortSettings m;
  m.Load();
  Held h;
  // Both ports are read from one model, and the port number ends the key: PortType0 belongs to the
  // first and PortType1 to the second.
  for (int p = 0; p < 2; ++p) {
    const frmDualPortSettings::EditedRecord& e = m.Edited(p);
    const QString n = QString::number(p);
    h.insert("PortType" + n, N(e.PortType));
    h.insert("CommPortNumber" + n, N(e.SerialPortNumber));
    h.insert("CommBaudRate" + n, N(e.BaudRate));
    h.insert("CommParity" + n, N(e.Parity));
    h.insert("CommDataBits" + n, N(e.DataBits));
    h.insert("CommStopBits" + n, N(e.StopBits));
    h.insert("CommFlowControl" + n, N(e.FlowControl));
    h.insert("TcpPortNumber" + n, e.TcpPortText);
    h.insert("TcpRemoteHostIp" + n, e.RemoteHost);
  }
  // By now the values are copied into h as strings, so unloading the model can't change what is
  // returned.
  m.Unload();
  return h;
}

Held LoadDataLogging() {
  frmDataLoggingOptions o;
  o.setWinRegistrySection(DataLogSection);
  o.Load();
  const frmDataLoggingOptions::Working& w = o.W();
  // The left side holds the stored key names, which don't always match the members: CacheEnabled
  // is PreTriggerEnabled here. SamplingPeriod is compared as a number, because "1.0" and "1" may
  // both stand in the box for one period; a text that gives no number becomes -1 on both sides.
  return {{"LogDate", N(w.LogDate)},
          {"LogTime", N(w.LogTime)},
          {"LogRelativeTime", N(w.LogRelativeTime)},
          {"TriggerOffsetPeriod", w.TriggerDelay},
          {"CacheEnabled", N(w.PreTriggerEnabled)},
          {"CacheSize", w.PreTriggerSize},
          {"PostTriggerEnabled", N(w.PostTriggerEnabled)},
          {"PostTriggerSize", w.PostTriggerSize},
          {"TriggerEdge", N(w.TriggerEdge)},
          {"SamplingRateNew", N(w.SamplingRate)},
          // The box shows the period as stored.
          {"SamplingPeriod", N(clsSettingsReader::ToNumber(w.SamplingPeriod).value_or(-1))},
          {"FileNaming", N(w.FileNaming)},
          {"FileExtension", N(w.FileExtensionPos)},
          {"FileCreation", N(w.FileCreation)},
          {"AppendOption", N(w.AppendHeader)},
          {"MaxFileSize", w.MaxFileSize},
          {"MaxFileSizeReachedAction", N(w.MaxFileSizeReachedAction)},
          {"ColumnSeperator", N(w.ColumnSeparatorPos)}};
}

Held LoadPyranceDownload() {
  Held h;
  // No download object is needed: the static StoredPort is asked for the two port keys directly.
  for (const QString& k : {modPyranceDownload::TelnetPortKey, modPyranceDownload::FtpPortKey})
    h.insert(k, N(clsPyranceDownload::StoredPort(k)));
  return h;
}

Held LoadScope() {
  frmScopePlot w;
  w.setWinRegistrySection(ScopeSection);
  w.setErrorLogObj(std::make_shared<clsErrorLog>());
  w.Form_Load();
  // The check boxes are found by object name. findChild gives null for an unknown name and the
  // result is used at once, so renaming a control in the scope window means changing its name here
  // too.
  const auto check = [&w](const char* name) { return N(w.findChild<QCheckBox*>(QLatin1String(name))->isChecked()); };
  return {{"FormHeight", N(w.height())},
          {"FormWidth", N(w.width())},
          {"OptionsVisible", N(w.OptionsShown())},
          {"BackgroundColor", N(w.BackgroundColor())},
          {"XCursorsVisible", check("chkShowCursorsX")},
          {"YCursorsVisible", check("chkShowCursorsY")},
          {"UseMaxSamplesPerSecond", check("chkMaxSamplesPerSecond")},
          {"DrawLines", check("chkDrawLines")},
          {"NumberOfGraphs", N(w.findChild<QComboBox*>(QStringLiteral("cboNumberOfGraphs"))->currentIndex())},
          {"Zoom", N(w.View().ZoomIndex())},
          {"HttpPort", N(w.Acquisition().HttpPort())}};
}

Held LoadTerminalOptions() {
  clsTerminalOptions o;
  o.setErrorLogObj(std::make_shared<clsErrorLog>());
  o.setWinRegistrySection(OptionsSection);
  o.Load();
  // Looks at the control values and not the applied set, so the comparison covers what loading put
  // into the controls. Delay, byte count, timeout and font size are held there as text and are
  // compared as text.
  const clsTerminalOptions::Controls& c = o.ControlValues();
  Held h{{"TerminalCharPrintMode", N(c.terminalMode)},
         {"HistoryCharPrintMode", N(c.historyMode)},
         {"DisableCharPrintMode", N(c.disablePrintModes)},
         {"CarriageReturnPrintLineFeed", N(c.carriageReturnLineFeed)},
         {"PrintLineFeed", N(c.printLineFeed)},
         {"PrintDateStamp", N(c.dateStamp)},
         {"PrintTimeStamp", N(c.timeStamp)},
         {"PrintTimerTick", N(c.timerTick)},
         {"TransmitDelayMsec", c.delayText},
         {"TransmitDelayBytes", c.bytesText},
         {"SendLineFeeds", N(c.sendLineFeeds)},
         {"VexaProtocolTimeout", c.timeoutText},
         {"VexaProgramPyranceWorkStation", N(c.programPyrance)},
         {"VexaProgramPulseEdgePlot", N(c.programPulseEdge)},
         {"VexaProgramSmithChart", N(c.programSmith)},
         {"BackgroundColor", N(c.backColor)},
         {"FontColor", N(c.fontColor)},
         {"FontSize", c.fontSizeText}};
  // StartupKeys and the startup array run in parallel: key i names the flag at position i.
  for (size_t i = 0; i < c.startup.size(); ++i)
    h.insert(QString::fromLatin1(clsTerminalOptions::StartupKeys[i]), N(c.startup[i]));
  return h;
}

Held LoadVexaStation() {
  namespace S = modVexaStationSettings;
  const S::Loaded l = S::Read();
  Held h{{"FormWidth", N(l.Width)},
         {"FormHeight", N(l.Height)},
         {"WindowState", N(l.WindowState)},
         {"LastTab", N(l.LastTab)},
         {"ControlVisible", N(l.ControlVisible)},
         {"AutoInterfaceEnable", N(l.AutoInterfaceEnable)}};
  // A screen reaching a million units and more each way, so that fitting a position to the screen
  // doesn't hide what was read: a stored -1 lies inside it, where a real screen starting at 0
  // could have it moved.
  const S::Screen screen{-1e6, -1e6, 2e6, 2e6};
  // Left and top go in together because RestoreWindowPosition takes the two texts as a pair and
  // gives back one point. The same default serves for both.
  const auto position = [&](const QString& left, const QString& top, double def) {
    const S::Point p = S::RestoreWindowPosition(left, top, def, def, screen);
    h.insert(left, N(p.Left));
    h.insert(top, N(p.Top));
  };
  position(QStringLiteral("FormLeft"), QStringLiteral("FormTop"), 0);
  // The station's own position above falls back on 0, while the child windows bring their own
  // default along with their key names.
  for (const S::ChildKeys& k : S::ChildPositionKeys()) position(k.Left, k.Top, k.Default);
  for (int i = 0; i < S::ChildCount; ++i) {
    h.insert(QStringLiteral("StickyWindowLeft%1").arg(i), N(l.StickLeft.at(size_t(i))));
    h.insert(QStringLiteral("StickyWindowRight%1").arg(i), N(l.StickRight.at(size_t(i))));
  }
  return h;
}

Held LoadSmithChart() {
  SmithChartSettings s;
  s.Load(SmithSection);
  Held h{{"BackgroundColor", N(s.BackgroundColor)},
         {"OptionsVisible", N(s.OptionsVisible)},
         {"HideMouseHoverLocations", N(s.HideMouseHoverLocations)},
         {"FormHeight", N(s.FormHeight)},
         {"FormWidth", N(s.FormWidth)}};
  // The four sets of keys are named through SmithChartSettings::Key, so the names here follow the
  // model's own rule instead of being spelled out a second time.
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    h.insert(SmithChartSettings::Key("Color", n), N(s.Color[i]));
    h.insert(SmithChartSettings::Key("Active", n), N(s.Active[i]));
    h.insert(SmithChartSettings::Key("TailLength", n), N(s.TailLength[i]));
    h.insert(SmithChartSettings::Key("DrawLines", n), N(s.DrawLines[i]));
  }
  return h;
}

// The scatter plot and the pulse-edge plot on one frame.
template <class W>
clsSettingsTable XYPlotSettings() {
  // Settings() is called on an object, so a plot is built just to ask for its table. The section
  // must be set first, as the table is to carry it; the plot is gone once the table has been
  // returned.
  W w;
  w.setWinRegistrySection(ScatterSection);
  return w.Settings();
}

// The section and the error log are set before Load(), as in the other loaders here. The template
// serves both plots, so whatever differs between them has to be found by asking the object, as the
// X axis code below does.
template <class W>
Held LoadXYPlot() {
  W w;
  w.setWinRegistrySection(ScatterSection);
  w.setErrorLogObj(std::make_shared<clsErrorLog>());
  w.Load();
  const QSize outer = w.OuterSize() * 15;
  Held h{{"OptionsVisible", N(w.OptionsShown())},
         {"UseMaxAxis", N(w.chkUseMaxAxis->isChecked())},
         {"BackgroundColor", N(w.BackgroundColorIndex())},
         {"FormHeight", N(outer.height())},
         {"FormWidth", N(outer.width())}};
  // The ends pass through float, as an axis may not hold a double's full precision. Both rounds of
  // the test take this same path, so the rounding can't make equal values differ.
  const auto range = [&h](const QString& origin, const QString& end, float o, float e) {
    h.insert(origin, N(o));
    h.insert(end, N(e));
  };
  // Which X keys a plot has shows in its dialogs. With a time range dialog there is one shared X
  // axis, told under plain names such as XOrigin and read from series 0; a series with its own
  // range dialog is told under numbered names such as XOrigin0. A null pointer means those keys
  // are left out.
  if (const auto* t = w.XAxisTimeRangeDialog()) {
    range("XOrigin", "XEnd", w.Model().XAxisOf(0).sngOrigin, w.Model().XAxisOf(0).sngEnd);
    range("UserXOrigin", "UserXEnd", t->Origin(), t->EndPoint());
  }
  for (int n = 0; n < frmScatterPlot::SeriesCount; ++n) {
    const QString k = QString::number(n);
    const XYSeries& sr = w.Model().Series(n);
    if (const auto* d = w.XAxisRangeDialog(n)) {
      range("XOrigin" + k, "XEnd" + k, sr.X.sngOrigin, sr.X.sngEnd);
      range("UserXOrigin" + k, "UserXEnd" + k, d->Origin(), d->EndPoint());
    }
    range("YOrigin" + k, "YEnd" + k, sr.Y.sngOrigin, sr.Y.sngEnd);
    range("UserYOrigin" + k, "UserYEnd" + k, w.YAxisRangeDialog(n)->Origin(), w.YAxisRangeDialog(n)->EndPoint());
    h.insert("Color" + k, N(w.SeriesColor(n)));
    h.insert("DrawLines" + k, N(sr.DrawLines));
    h.insert("AutoFit" + k, N(sr.AutoFit));
  }
  return h;
}

clsSettingsTable StripChartSettings() {
  // As with the XY plots, a chart is built only to hand out the table for its section.
  frmStripChart w;
  w.setWinRegistrySection(StripSection);
  return w.Settings();
}

Held LoadStripChart() {
  frmStripChart w;
  w.setWinRegistrySection(StripSection);
  w.setErrorLogObj(std::make_shared<clsErrorLog>());
  w.Load();
  // isHidden tells whether the options frame itself was hidden. isVisible would be false for any
  // child of a window that isn't on the screen, whatever the setting says.
  Held h{{"OptionsVisible", N(!w.fmeOptions->isHidden())},
         {"UseMaxAxis", N(w.chkUseMax->isChecked())},
         {"BackgroundColor", N(w.BackgroundChoice())},
         {"FormHeight", N(w.height())},
         {"FormWidth", N(w.width())}};
  for (int n = 0; n < frmStripChart::AxisCount; ++n) {
    const StripAxisState& a = w.Model().Axis(n);
    // These keys count from 1, unlike those of the XY plots: axis 0 is stored under YOrigin1, axis
    // 1 under YOrigin2.
    const QString k = QString::number(n + 1);
    h.insert("YOrigin" + k, N(a.sngYOrigin));
    h.insert("YEnd" + k, N(a.sngYEnd));
    h.insert("YColor" + k, N(a.clrYColor));
    h.insert("DrawLines" + k, N(a.boolYDrawLines));
    h.insert("AutoFit" + k, N(a.boolYAutoFit));
  }
  return h;
}

Held LoadPyrancePanel() {
  clsPyrancePanel p;
  p.Form_Load();
  // Mixes three sources: the combo box's list index, the current tab and two flags of the panel
  // itself.
  return {{"NumberOfPulseStates", N(p.Control(QStringLiteral("cboNumberOfStates")).listIndex)},
          {"FeatureTab", N(p.CurrentTab())},
          {"MultiStatePulsing", N(p.boolMultiStatePulsing)},
          {"MultiStateFrequency", N(p.boolMultiStateFrequency)}};
}

// The list that drives the test. A window added here gets its own test rows and has its sections
// cleared, with no other change needed. The names must be unique, since the rows carry only the
// name and Find returns the first match.
const std::vector<Window>& Windows() {
  static const std::vector<Window> w{
      {"terminal", [] { return std::vector{modTerminalGeometry::Settings()}; }, LoadTerminal},
      {"port settings",
       [] {
         return std::vector{frmDualPortSettings::PortSettings(0), frmDualPortSettings::PortSettings(1)};
       },
       LoadPorts},
      {"data logging options", [] { return std::vector{frmDataLoggingOptions::Settings(DataLogSection)}; },
       LoadDataLogging},
      {"Pyrance download", [] { return std::vector{modPyranceDownload::Settings()}; }, LoadPyranceDownload},
      {"scope", [] { return std::vector{modScopeSettings::Settings(ScopeSection)}; }, LoadScope},
      {"VEXA work station", [] { return std::vector{modVexaStationSettings::Settings()}; }, LoadVexaStation},
      {"Smith chart", [] { return std::vector{SmithChartSettings::Settings(SmithSection)}; }, LoadSmithChart},
      {"scatter plot", [] { return std::vector{XYPlotSettings<frmScatterPlot>()}; }, LoadXYPlot<frmScatterPlot>},
      {"pulse-edge plot", [] { return std::vector{XYPlotSettings<frmPulseEdgePlot>()}; }, LoadXYPlot<frmPulseEdgePlot>},
      {"strip chart", [] { return std::vector{StripChartSettings()}; }, LoadStripChart},
      {"Pyrance panel", [] { return std::vector{clsPyrancePanel::Settings()}; }, LoadPyrancePanel},
      {"terminal options", [] { return std::vector{clsTerminalOptions::Settings(OptionsSection)}; },
       LoadTerminalOptions},
  };
  return w;
}

void ClearStore() {
  ResetTerminalStore();
  // Drops the whole section of each table, so keys left by an earlier row can't leak into the
  // next. Asking for the tables builds a few plot objects on the way, as the loaders' tables do.
  for (const Window& w : Windows())
    for (const clsSettingsTable& t : w.tables()) modSettings::DeleteSetting(t.Section());
}

// What the reader makes of a text for the row's type.
std::optional<double> ReaderAnswer(const SettingsRow& row, const QString& text) {
  using K = SettingsRow::Kind;
  // Flags and whole numbers are returned as double too, so that the caller can hand any answer to
  // TextOf. An empty result means that the reader refused the text.
  switch (row.kind) {
    case K::Number:
      return clsSettingsReader::ToNumber(text, row.bounds);
    case K::Whole:
      // The row's bounds are kept as double and are cast here because ToWhole takes 64-bit whole
      // numbers.
      if (const auto v = clsSettingsReader::ToWhole(text, int64_t(row.bounds.lo), int64_t(row.bounds.hi)))
        return double(*v);
      return std::nullopt;
    case K::Boolean:
      // Two results are folded into one: no value if the text is no Boolean, otherwise 1.0 for
      // true and 0.0 for false. Testing the optional alone would take a readable false for true.
      if (const auto v = clsSettingsReader::ToBoolean(text)) return *v ? 1.0 : 0.0;
      return std::nullopt;
    // The test leaves text rows out before it asks, so this case only completes the switch.
    case K::Text:
      break;
  }
  return std::nullopt;
}

// The pointer leads into the static list and stays valid for the whole run. An unknown name gives
// null.
const Window* Find(const QString& name) {
  for (const Window& w : Windows())
    if (w.name == name) return &w;
  return nullptr;
}

}  // namespace

// Compares two loads of the same window: one from the raw text, one from what the shared reader
// makes of that text. Nothing here says what the right value is, only that both loads must agree,
// so a window that converts a text in its own way shows up as a difference.
class tst_StoredSettings : public QObject {
  Q_OBJECT

 private slots:
  // Cleared before as well as after, so a row starts empty even if something else wrote to the
  // store earlier.
  void init() { ClearStore(); }
  void cleanup() { ClearStore(); }

  // Every key of a window holds the same text at once: the window's own
  // rules between keys then meet the same values on both sides.
  void everyKeyTakesTheReadersAnswer_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("text");
    // Besides plain numbers these try a whole number written with a decimal point, a word with a
    // trailing space, a value that isn't a number, one too large for a double, and a decimal
    // comma. Nine texts for twelve windows make 108 rows.
    const QStringList hostile{"", "1", "-1", "1.0", "True ", "nan", "1e999", "text", "1,5"};
    for (const Window& w : Windows())
      for (const QString& text : hostile)
        QTest::addRow("%s \"%s\"", qPrintable(w.name), qPrintable(text)) << w.name << text;
  }
  void everyKeyTakesTheReadersAnswer() {
    QFETCH(QString, window);
    QFETCH(QString, text);
    // Can be dereferenced without a check because the row's name was taken from the same list.
    const Window& w = *Find(window);
    const std::vector<clsSettingsTable> tables = w.tables();
    // A text is itself to every reader.
    const auto each = [&tables](const std::function<void(const clsSettingsTable&, const SettingsRow&)>& f) {
      // Text rows are skipped in the writing and in the comparison alike; ReaderAnswer has no
      // number to give for them.
      for (const clsSettingsTable& t : tables)
        for (const SettingsRow& r : t.Rows())
          if (r.kind != SettingsRow::Kind::Text) f(t, r);
    };

    // First round: the raw text goes under every key that isn't a text row, and the window is
    // loaded from that.
    each([&](const clsSettingsTable& t, const SettingsRow& r) { modSettings::SaveSetting(t.Section(), r.key, text); });
    const Held hostile = w.load();

    // Without this, a key that gets nothing in the second round would still hold the raw text, and
    // the comparison would pass without testing anything.
    ClearStore();
    each([&](const clsSettingsTable& t, const SettingsRow& r) {
      // Second round, with three outcomes. A readable text is replaced by the reader's own text
      // for its value. For a refused one, a keepOnFault row gets another unreadable text, because
      // a missing key would lead to the default and not to the fault. Any other refused row stays
      // unset, so the window takes its default.
      if (const auto answer = ReaderAnswer(r, text))
        modSettings::SaveSetting(t.Section(), r.key, clsSettingsTable::TextOf(r, *answer));
      else if (r.keepOnFault)
        modSettings::SaveSetting(t.Section(), r.key, QStringLiteral("no rule reads this"));
    });
    const Held plain = w.load();

    // Differences are gathered and reported together, so one failing row names all the keys
    // concerned.
    QStringList differ;
    each([&](const clsSettingsTable&, const SettingsRow& r) {
      // A key that is in the table but not in the load function's result fails as "not told". A
      // new setting therefore needs an entry in its load function before this test passes.
      if (!hostile.contains(r.key))
        differ << r.key + QStringLiteral(": not told");
      else if (hostile.value(r.key) != plain.value(r.key))
        differ << r.key + QStringLiteral(": ") + hostile.value(r.key) + QStringLiteral(" against ") +
                      plain.value(r.key);
    });
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
  }
};

// The windows above are widgets and need an application object before they are built; this main
// function creates it.
QTEST_MAIN(tst_StoredSettings)
#include "tst_StoredSettings.moc"
