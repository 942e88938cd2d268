// The scope window: load with its stored settings and fallbacks, the
// unload's store, closing, the cache scan of the data folder, the lamp,
// and pictures of a fixture file with 1, 2 and 3 graphs, the options panel
// shown and hidden, black and white.
#include "charts/widgets/clsPlotCanvas.h"
#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "scope/core/modScopeColours.h"
#include "scope/frmScopePlot.h"
#include "tests/scope/ScopeViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Every test window uses this one settings section, so a value saved here before Make is what the
// load reads.
const QString Section = QStringLiteral("VexaScope");

QString Text(frmScopePlot& w, const char* name) {
  if (auto* c = w.findChild<QComboBox*>(QString::fromLatin1(name))) return c->currentText();
  if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
  if (auto* b = w.findChild<QCheckBox*>(QString::fromLatin1(name))) return b->isChecked() ? "1" : "0";
  if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
  return QStringLiteral("<none>");
}

// 0 to 0.5 s: Forward flat 4.5, Reverse 0..1, so Delivered runs 4.5..3.5.
QJsonObject Fixture() {
  // 1001 points make 1000 steps of 0.0005 s, so the last point falls exactly on 0.5 s and Reverse
  // Power ends exactly on 1.
  return ScopeViewFixture::Spec(1001, "0.0005", {"Time(s)", "Forward Power", "Reverse Power", "Frequency"},
                                {"%lu", "%f", "%f", "%f"}, [](const QString& c, int p) -> double {
                                  if (c == "Forward Power") return 4.5;
                                  if (c == "Reverse Power") return p / 1000.0;
                                  return 2000000.0;
                                });
}

// Calls the timer's handler directly instead of waiting for real ticks, until the handler switches
// the timer off. The limit of 100 passes turns a plot that never ends into a failed check instead
// of a hang.
void PlotToEnd(frmScopePlot& w) {
  for (int i = 0; i < 100 && w.PlotTimer()->Enabled(); ++i) w.tmrPlotScopeData_Timer();
}

// The packed colours hold red in the lowest byte and blue in the third: 0x0000FF becomes pure red,
// 0xFF0000 pure blue.
QColor ToColor(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

// Each test stores the settings it needs, builds a window with Make, drives it through its
// handlers and reads the result from controls, log, settings or pixels. A setting saved after Make
// has no part in that window's load.
class tst_frmScopePlot : public QObject {
  Q_OBJECT

  std::shared_ptr<clsErrorLog> m_log;

  // The section and the log must be set before Form_Load, which reads its settings from the one
  // and reports bad values to the other. The caller owns the window.
  std::unique_ptr<frmScopePlot> Make() {
    auto w = std::make_unique<frmScopePlot>();
    w->setWinRegistrySection(Section);
    w->setErrorLogObj(m_log);
    w->Form_Load();
    return w;
  }

  // Removes plain files only and leaves subfolders. The empty cache in defaults and the exact
  // count in cacheScan both depend on no capture being left from an earlier test.
  void ClearDataFolder() {
    QDir d(modMain::GetDataFolder());
    for (const QString& n : d.entryList(QDir::Files)) d.remove(n);
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so a log check
  // sees only the messages of its own row.
  void init() {
    m_log = std::make_shared<clsErrorLog>();
    modSettings::DeleteSetting(Section);
    ClearDataFolder();
  }

  void defaults() {
    auto w = Make();
    QCOMPARE(w->WinRegistrySection(), Section);
    // Form sizes are kept in units of 15 to the pixel: 10935 gives 729 pixels and 15270 gives
    // 1018.
    QCOMPARE(w->height(), 10935 / 15);
    QCOMPARE(w->width(), 15270 / 15);
    QVERIFY(w->OptionsShown());
    QCOMPARE(Text(*w, "cboPointSize"), QString("4"));
    QCOMPARE(w->BackgroundColor(), 0);
    QCOMPARE(Text(*w, "chkShowCursorsX"), QString("0"));
    QCOMPARE(Text(*w, "chkShowCursorsY"), QString("0"));
    QCOMPARE(Text(*w, "chkMaxSamplesPerSecond"), QString("1"));
    QCOMPARE(Text(*w, "chkDrawLines"), QString("1"));
    QCOMPARE(Text(*w, "cboNumberOfGraphs"), QString("2"));
    QCOMPARE(w->View().ZoomIndex(), 11);
    QCOMPARE(Text(*w, "txtZoom"), QString("10 msec/div"));
    QCOMPARE(Text(*w, "cboRainbowY0"), QString("Delivered Power"));
    QCOMPARE(Text(*w, "cboRainbowY1"), QString("Reverse Power"));
    QCOMPARE(Text(*w, "cboRainbowY2"), QString("Frequency"));
    QCOMPARE(Text(*w, "cboRedY0"), QString("Forward Power"));
    QCOMPARE(Text(*w, "cboRedY1"), QString("Choose Y-axis"));
    QCOMPARE(Text(*w, "cboRedY2"), QString("Choose Y-axis"));
    QCOMPARE(Text(*w, "cboScopeTriggerSource"), QString("Want RF On"));
    QCOMPARE(Text(*w, "cboScopeTriggerBoolean"), QString("True"));
    QCOMPARE(Text(*w, "cboScopeTriggerCompare"), QString(">"));
    QCOMPARE(Text(*w, "txtScopeTriggerValue"), QString("0"));
    QCOMPARE(Text(*w, "txtScopeSamplesPerSecond"), QString("1000000"));
    QCOMPARE(Text(*w, "txtScopeNumberOfPoints"), QString("10000"));
    QCOMPARE(w->StatusPanel(1), QString("Scope: Stopped"));
    // The span follows from the zoom: 60.0 msecs is six times the 10 msec of one division.
    QCOMPARE(Text(*w, "lblX0") + " " + Text(*w, "lblX3") + " " + Text(*w, "lblSeconds"), QString("0.0 60.0 msecs"));
    // The lamp's timer runs from the load on, while the plot timer stays off as there is nothing
    // to draw yet.
    QVERIFY(w->LampTimer()->Enabled());
    QVERIFY(!w->PlotTimer()->Enabled());
    QVERIFY(!w->FormLoading());
    QVERIFY(w->FileRing().ScopeFileCacheEmpty());
    QVERIFY(m_log->GetErrorLog().isEmpty());
  }

  // Bad values fall into two groups: text that is no number in the trigger and sampling boxes is
  // replaced without a word, while the other bad values here also leave a line in the log.
  void fallbacks_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("logged");
    QTest::newRow("letters in TriggerValue") << "TriggerValue" << "abc" << "txtScopeTriggerValue" << "0" << false;
    QTest::newRow("empty NumberOfPoints") << "NumberOfPoints" << "" << "txtScopeNumberOfPoints" << "10000" << false;
    QTest::newRow("letters in SamplesPerSecond") << "SamplesPerSecond" << "fast" << "txtScopeSamplesPerSecond"
                                                 << "1000000" << false;
    QTest::newRow("a number is kept") << "TriggerValue" << "12.5" << "txtScopeTriggerValue" << "12.5" << false;
    QTest::newRow("zoom 40 loads as 11") << "Zoom" << "40" << "txtZoom" << "10 msec/div" << true;
    QTest::newRow("graph count 7 keeps the built-in count") << "NumberOfGraphs" << "7" << "cboNumberOfGraphs" << "2" << true;
    QTest::newRow("point size not an item") << "PointSize" << "9" << "cboPointSize" << "4" << true;
    // Unlike the point size, a channel that is not in the list does not bring back its default,
    // Forward Power, but leaves the box on its prompt.
    QTest::newRow("channel not an item") << "RedY_0" << "Volts" << "cboRedY0" << "Choose Y-axis" << true;
    QTest::newRow("stored channel") << "RainbowY_2" << "Pulse State" << "cboRainbowY2" << "Pulse State" << false;
    // Lines are drawn by default, so the 0 expected here shows that a bad check value clears the
    // box and does not keep the default.
    QTest::newRow("check value 2") << "DrawLines" << "2" << "chkDrawLines" << "0" << true;
  }
  void fallbacks() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(bool, logged);
    modSettings::SaveSetting(Section, key, stored);
    auto w = Make();
    QCOMPARE(Text(*w, control.toLatin1().constData()), shown);
    const QString log = m_log->GetErrorLog();
    // Compared both ways: a row that expects silence fails if the load logs anything, just as a
    // row that expects a message fails without one.
    QCOMPARE(log.contains("frmScope: Form_Load - "), logged);
    // Every other step still ran.
    QCOMPARE(w->StatusPanel(1), QString("Scope: Stopped"));
    QVERIFY(!w->FormLoading());
  }

  // The rows cover text that is no number, a number too large for a window size, and a negative
  // one.
  void badHeightKeepsTheDesign_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("letters") << "tall";
    QTest::newRow("beyond any window") << "1e300";
    QTest::newRow("negative") << "-4000";
  }
  void badHeightKeepsTheDesign() {
    QFETCH(QString, stored);
    modSettings::SaveSetting(Section, "FormHeight", stored);
    auto w = Make();
    // Only the height is bad, so the width must still come out at its usual 1018 pixels.
    QCOMPARE(w->height(), frmScopePlot::DesignClientHeight / 15);
    QCOMPARE(w->width(), 15270 / 15);
    QVERIFY(m_log->GetErrorLog().contains("frmScope: Form_Load - "));
  }

  // A stored zoom outside the table is stored back as 11; a stored
  // background of 5 loads black and is stored back as 0.
  void mendedValuesStoredBack() {
    modSettings::SaveSetting(Section, "Zoom", "40");
    modSettings::SaveSetting(Section, "BackgroundColor", "5");
    {
      // The block destroys the window before the settings are read back, so the values checked
      // below are those the unload stored.
      auto w = Make();
      QCOMPARE(w->BackgroundColor(), 0);
      QCOMPARE(w->Graph(0)->BackColour(), modScopeColours::Black);
      w->Form_Unload();
    }
    QCOMPARE(modSettings::GetSetting(Section, "Zoom"), QString("11"));
    QCOMPARE(modSettings::GetSetting(Section, "BackgroundColor"), QString("0"));
  }

  void storedKeysAndOrder() {
    auto w = Make();
    w->findChild<QLineEdit*>("txtScopeTriggerValue")->setText("2.5");
    w->findChild<QComboBox*>("cboRedY1")->setCurrentText("Frequency");
    w->optBackgroundColor_Click(1);
    // Asks for 200 pixels, which is 3000 units, to see what is stored for a window this low.
    w->resize(w->width(), 3000 / 15);
    w->Form_Unload();
    QStringList keys;
    for (const auto& kv : w->StoredSettings()) keys << kv.first;
    const QStringList expected{"OptionsVisible", "PointSize", "BackgroundColor", "Zoom", "NumberOfGraphs",
                               "TriggerSource", "TriggerBoolean", "TriggerCompare", "TriggerValue",
                               "SamplesPerSecond", "UseMaxSamplesPerSecond", "NumberOfPoints", "XCursorsVisible",
                               "YCursorsVisible", "DrawLines", "RainbowY_0", "RedY_0", "RainbowY_1", "RedY_1",
                               "RainbowY_2", "RedY_2", "FormHeight", "FormWidth"};
    QCOMPARE(keys, expected);
    // Pending settings are written out first, because the checks below read the settings file
    // itself through a separate QSettings.
    modSettings::Sync();
    QSettings file(modSettings::FilePath(), QSettings::IniFormat);
    file.beginGroup(Section);
    for (const auto& kv : w->StoredSettings()) QCOMPARE(file.value(kv.first).toString(), kv.second);
    // The 3000 units asked for above come back as 4000, the least height expected in the store.
    QCOMPARE(file.value("FormHeight").toString(), QString("4000"));
    QCOMPARE(file.value("FormWidth").toString(), QString("15270"));
    QCOMPARE(file.value("TriggerValue").toString(), QString("2.5"));
    QCOMPARE(file.value("RedY_1").toString(), QString("Frequency"));
    QCOMPARE(file.value("BackgroundColor").toString(), QString("1"));
    QCOMPARE(file.value("OptionsVisible").toString(), QString("True"));
  }

  void maximisedStoresNoSize() {
    // Only the height is stored beforehand. After the unload it must be unchanged and the width
    // still absent, which shows that a maximised window writes neither.
    modSettings::SaveSetting(Section, "FormHeight", "9000");
    auto w = Make();
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    w->Form_Unload();
    QCOMPARE(modSettings::GetSetting(Section, "FormHeight"), QString("9000"));
    QVERIFY(modSettings::GetSetting(Section, "FormWidth").isEmpty());
    QCOMPARE(w->LastWindowState(), int(modScopeLayout::Maximised));
  }

  void closeHidesAndRaisesClosing() {
    auto w = Make();
    // This spy must stay at zero to the end: a close by the owner unloads the window without
    // raising Closing.
    QSignalSpy closing(w->Events(), &clsChildWindowEvents::Closing);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The close box.
    QCloseEvent box;
    box.setAccepted(true);
    QCoreApplication::sendEvent(w.get(), &box);  // not spontaneous: the owner's close
    QVERIFY(w->FormUnloaded());
    // A new window for the user's closes.
    auto u = Make();
    QSignalSpy userClosing(u->Events(), &clsChildWindowEvents::Closing);
    u->show();
    QVERIFY(QTest::qWaitForWindowExposed(u.get()));
    // The key goes to a combo box and not to the window, so Escape has to work while a control has
    // the focus.
    QTest::keyClick(u->findChild<QComboBox*>("cboPointSize"), Qt::Key_Escape);
    QCOMPARE(userClosing.count(), 1);
    QVERIFY(u->isHidden());
    QVERIFY(!u->FormUnloaded());
    // The user's close only hid the window, so the same one can be shown and closed a second time.
    u->show();
    u->mnuFileClose_Click();
    QCOMPARE(userClosing.count(), 2);
    QVERIFY(u->isHidden());
    QCOMPARE(closing.count(), 0);
  }

  void activatedAndRestore() {
    auto w = Make();
    QSignalSpy activated(w->Events(), &clsChildWindowEvents::Activated);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    // Showing the window and activating it may each raise the signal, so the exact count is left
    // open.
    QTRY_VERIFY(activated.count() >= 1);
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    // Minimising does not replace the remembered state, which stays at the one the window had
    // before.
    QCOMPARE(w->LastWindowState(), int(modScopeLayout::Normal));
    w->Restore();
    QTRY_VERIFY(!w->isMinimized());
  }

  // A second load after an unload must do nothing: the newly stored point size of 2 is not taken
  // up, and the lamp's timer stays off.
  void loadRunsOnce() {
    auto w = Make();
    w->Form_Unload();
    modSettings::SaveSetting(Section, "PointSize", "2");
    w->Form_Load();
    QCOMPARE(Text(*w, "cboPointSize"), QString("4"));
    QVERIFY(!w->LampTimer()->Enabled());
  }

  // Sixty captures are made one second apart, s00 oldest and s59 newest. The scan keeps the newest
  // 50, so s00 to s09 are deleted and s59 becomes the current file.
  void cacheScan() {
    const QDir d(modMain::GetDataFolder());
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-2);
    for (int k = 0; k < 60; ++k) {
      QFile f(d.filePath(QStringLiteral("s%1.sbf").arg(k, 2, 10, QLatin1Char('0'))));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
      // The byte must reach the disk before the time is set, otherwise the write at closing would
      // give the file a new modification time.
      f.flush();
      QVERIFY(f.setFileTime(t0.addSecs(k), QFileDevice::FileModificationTime));
    }
    // This file is newer than the captures but does not end in .sbf. A scan that matched too
    // loosely would count it and take it as the current file.
    QFile other(d.filePath("notes.sbf.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    auto w = Make();
    QCOMPARE(w->FileRing().Count(), 50);
    QCOMPARE(w->FileRing().FileName(w->FileRing().CurrentScopeFile()), d.filePath("s59.sbf"));
    QVERIFY(!d.exists("s09.sbf"));
    QVERIFY(d.exists("s10.sbf"));
    QVERIFY(d.exists("notes.sbf.txt"));
  }

  void lamp() {
    auto w = Make();
    w->tmrBlinkScopeWorking_Timer();
    QCOMPARE(w->LampFill(), modScopeColours::LampDarkBlack);
    // In this state the lamp blinks, green on one tick and dark on the next.
    w->SetScopeState(3);
    w->tmrBlinkScopeWorking_Timer();
    QCOMPARE(w->LampFill(), modScopeColours::Green);
    w->tmrBlinkScopeWorking_Timer();
    QCOMPARE(w->LampFill(), modScopeColours::LampDarkBlack);
    w->SetStatusPanel(1, "Scope: Armed");
    w->tmrBlinkScopeWorking_Timer();
    // From dark, one tick gives green either way. A blinking lamp would be dark again after this
    // second tick, so green here means it is lit steadily.
    w->tmrBlinkScopeWorking_Timer();
    QCOMPARE(w->LampFill(), modScopeColours::Green);
    QVERIFY(w->LampTimer()->Enabled());
  }

  void pictures_data() {
    QTest::addColumn<int>("graphs");
    QTest::addColumn<bool>("options");
    QTest::addColumn<int>("background");
    QTest::newRow("1 graph, panel hidden, black") << 1 << false << 0;
    QTest::newRow("2 graphs, panel shown, black") << 2 << true << 0;
    QTest::newRow("3 graphs, panel shown, white") << 3 << true << 1;
    QTest::newRow("3 graphs, panel hidden, white") << 3 << false << 1;
  }
  void pictures() {
    QFETCH(int, graphs);
    QFETCH(bool, options);
    QFETCH(int, background);
    // The setting holds the list position, not the count: 3 graphs are stored as 2.
    modSettings::SaveSetting(Section, "NumberOfGraphs", QString::number(graphs - 1));
    modSettings::SaveSetting(Section, "OptionsVisible", options ? "True" : "False");
    modSettings::SaveSetting(Section, "BackgroundColor", QString::number(background));
    modSettings::SaveSetting(Section, "Zoom", "19");
    // The second and third graphs have no red channel by default, and the loop below looks for a
    // red trace in each visible graph.
    modSettings::SaveSetting(Section, "RedY_1", "Forward Power");
    modSettings::SaveSetting(Section, "RedY_2", "Forward Power");
    auto w = Make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(ScopeViewFixture::Load(w->Reader(), Fixture()));
    // The time window is set to the start of the loaded data before the refresh, so the trace
    // begins at the left edge, where the pixel positions below expect it.
    w->SetTimeWindow(w->Reader().Min(0));
    w->RefreshGraphs();
    PlotToEnd(*w);
    QCOMPARE(w->StatusPanel(3), QString("Displayed: capture.sbf, Number of Points: 1001"));

    const uint32_t back = modScopeColours::BackgroundColour(background);
    // A picture of the whole window, so each trace is checked both in its canvas's own image and
    // as it appears on the form.
    const QImage shot = w->grab().toImage();
    for (int g = 0; g < 3; ++g) {
      clsPlotCanvas* pic = w->Graph(g);
      QCOMPARE(pic->isVisible(), g < graphs);
      if (g >= graphs) continue;
      const QImage img = pic->BackingImage();
      // The red trace at 4.5 on the fitted axis, a third of the way along,
      // in the picture and on the screen.
      const double u = (4.5 - w->View().YOrigin(g)) / (w->View().YEnd(g) - w->View().YOrigin(g));
      // The 0.5 s of data fill only the first twelfth of a 6 s axis, so a third of the way along
      // the trace is about 0.028 of the width. By then Delivered Power has dropped to about 4.17
      // and no longer covers the red line at 4.5.
      const QPoint red = pic->UnitToPixel(QPointF(1.0 / 3 * 0.5 / 6.0, u)).toPoint();
      QCOMPARE(img.pixelColor(red), QColor(Qt::red));
      QCOMPARE(shot.pixelColor(pic->mapTo(w.get(), red)), QColor(Qt::red));
      // Far from the traces the background shows.
      const QPoint empty = pic->UnitToPixel(QPointF(0.9, 0.05)).toPoint();
      QCOMPARE(img.pixelColor(empty), ToColor(back));
    }
    // The graphs fill the room the panel leaves.
    QCOMPARE(w->Graph(0)->y(), options ? 3650 / 15 : 960 / 15);
    QCOMPARE(w->findChild<QGroupBox*>("fmeOptions")->isVisible(), options);

    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + "/scope";
    QDir().mkpath(dir);
    // Each row saves its picture under its own name, for example scope-2graphs-panel-black.png.
    QVERIFY(shot.save(dir + QStringLiteral("/scope-%1graphs-%2-%3.png")
                                .arg(graphs)
                                .arg(options ? "panel" : "nopanel")
                                .arg(background ? "white" : "black")));
    // The lamp is dark in the background colour while the scope is idle.
    w->tmrBlinkScopeWorking_Timer();
    const QImage lampShot = w->grab().toImage();
    const QWidget* lamp = w->findChild<QWidget*>("shpScopeWorking");
    QCOMPARE(lampShot.pixelColor(lamp->mapTo(w.get(), lamp->rect().center())), ToColor(back));
    w->SetScopeState(2);
    w->SetStatusPanel(1, "Scope: Armed");
    w->tmrBlinkScopeWorking_Timer();
    // The window is grabbed afresh, since the earlier image still shows the idle lamp.
    QCOMPARE(w->grab().toImage().pixelColor(lamp->mapTo(w.get(), lamp->rect().center())), QColor(Qt::green));
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_frmScopePlot)
#include "tst_frmScopePlot.moc"
