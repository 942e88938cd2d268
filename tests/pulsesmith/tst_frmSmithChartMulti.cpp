// The Smith chart window: first run, settings, the options panel's
// controls, the layout, closing and Restore, and a screenshot.
#include "charts/widgets/clsPlotCanvas.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "pulsesmith/widgets/clsColorPicker.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <cmath>

namespace {

// Must equal the window's RegistrySection, which firstRunDefaults checks; otherwise init would
// clear one section while the window read another.
const QString Section = QStringLiteral("SmithChartMulti");

// Finds a child by type and object name. A miss ends the whole run through qFatal, so callers can
// use the result without a null check; asking for the right name with the wrong type is also a
// miss.
template <typename T>
T* Control(frmSmithChartMulti& w, const QString& name) {
  T* c = w.findChild<T*>(name);
  if (!c) qFatal("no control %s", qPrintable(name));
  return c;
}

// Converts pixels to twips at 15 per pixel, that is 1440 per inch at 96 dpi. A 600 pixel side
// becomes 9000, the unit used by the stored form size and the layout distances.
QRect Twips(const QRect& r) { return QRect(r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15); }

// Waits until the window is exposed, because frame sizes and child geometry are not dependable
// before the window system has placed it.
void ShowAndWait(frmSmithChartMulti& w) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Turns a rectangular point into magnitude and angle in radians: 0.3 and 0.4 give 0.5 and about
// 0.927.
PolarNumber Polar(double re, double im) { return {std::hypot(re, im), std::atan2(im, re)}; }

// Resizes so the outer size is `outer` pixels.
void SetOuterSize(frmSmithChartMulti& w, QSize outer) {
  // The frame's extra width and height are measured, not assumed, since they depend on the window
  // manager. The resize may take effect later, hence the retrying comparison.
  const QSize margins = w.frameGeometry().size() - w.size();
  w.resize(outer - margins);
  QTRY_COMPARE(w.frameGeometry().size(), outer);
}

// Resizes so the client area (below the menu bar) is `client` pixels.
void SetClientSize(frmSmithChartMulti& w, QSize client) {
  // Adds back whatever the window uses outside its client area, so the client area itself ends up
  // at the requested size.
  w.resize(client + (w.size() - w.Client()->size()));
}

// Adds 40 points to each channel in turn, which is more than the default tail length of 30, so old
// points have already dropped out of the tail. The radius runs between 0.25 and 0.95 and stays
// inside the unit circle; 1.6 radians of offset per channel keep the tails apart.
void FourTails(frmSmithChartMulti& w, int channels = 4) {
  for (int k = 0; k < 40; ++k)
    for (int ch = 0; ch < channels; ++ch) {
      const double a = 0.21 * k + 1.6 * ch, r = 0.25 + 0.7 * std::fabs(std::sin(0.07 * k + ch));
      w.AppendGammaPoint(qint16(ch), Polar(r * std::cos(a), r * std::sin(a)));
    }
}

// Both sides are masked to 24 bits, so a difference in the alpha byte does not hide a match.
int CountColour(const QImage& img, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
  return n;
}

}  // namespace

// Settings are the one thing these tests share, so init clears them and each test then builds its
// own windows. Layout figures are in twips, while window sizes are set in pixels.
class tst_frmSmithChartMulti : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls init before every test function and every data row, so settings written by one
  // Unload cannot reach the next case.
  void init() { modSettings::DeleteSetting(Section); }

  void firstRunDefaults() {
    frmSmithChartMulti w;
    QCOMPARE(w.RegistrySection(), Section);
    w.Load();
    // Colours are packed with red in the lowest byte: 255 is red, 16776960 is cyan, 65535 is
    // yellow and 65280 is green. The label check below unpacks them in that order for QColor.
    const uint32_t colours[4] = {255, 16776960, 65535, 65280};
    for (int n = 0; n < 4; ++n) {
      const QString s = QString::number(n);
      QVERIFY(Control<QCheckBox>(w, "chkActive" + s)->isChecked());
      QCOMPARE(Control<clsColorPicker>(w, "clrColor" + s)->Color(), colours[n]);
      QCOMPARE(Control<QLabel>(w, "lblChannel" + s)->palette().color(QPalette::WindowText),
               QColor(int(colours[n] & 0xFF), int((colours[n] >> 8) & 0xFF), int(colours[n] >> 16)));
      QCOMPARE(Control<QLineEdit>(w, "txtTailLength" + s)->text(), QString("30"));
      QCOMPARE(w.Store().Channels(n).TailLength, 30);
      QVERIFY(w.Store().Channels(n).DrawLines);
    }
    QVERIFY(Control<QRadioButton>(w, "optBackgroundColor0")->isChecked());
    QCOMPARE(w.Chart()->BackColour(), 0u);
    QVERIFY(w.OptionsVisible());
    QVERIFY(!Control<QCheckBox>(w, "chkHideMouseHoverLocations")->isChecked());
    QCOMPARE(Control<QLabel>(w, "lblGammaMagValue")->text(), QString("0"));
    QCOMPARE(w.windowTitle(), QString("Smith Chart - Tessaline"));
    ShowAndWait(w);
    QVERIFY(Control<QGroupBox>(w, "fmeOptions")->isVisible());
    QVERIFY(Control<QLabel>(w, "lblGammaMagValue")->isVisible());
    QVERIFY(!Control<QLabel>(w, "lblReplaying")->isVisible());
    // The default outer size in twips is 704 by 742 pixels.
    QCOMPARE(Twips(w.frameGeometry()).size(), QSize(10560, 11130));
  }

  void settingsRoundTrip() {
    {
      // The inner scope destroys the first window before the second one loads, so the values can
      // pass between them through the settings alone.
      frmSmithChartMulti w;
      w.Load();
      ShowAndWait(w);
      // Stored in decimal: 0x00123456 is written as 1193046 in the table below.
      Control<clsColorPicker>(w, "clrColor1")->setColor(0x00123456);
      Control<QCheckBox>(w, "chkActive2")->setChecked(false);
      QLineEdit* tail = Control<QLineEdit>(w, "txtTailLength3");
      tail->setText("123");
      // Setting the text from code does not apply it; the Return key does, so without this line
      // TailLength3 would stay at 30.
      QTest::keyClick(tail, Qt::Key_Return);
      QLabel* img = Control<QLabel>(w, "imgDrawLines0");
      // A press and release at the same spot inside the picture toggles line drawing for channel
      // 0, from the default True to False.
      QTest::mousePress(img, Qt::LeftButton, {}, QPoint(3, 3));
      QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(3, 3));
      Control<QRadioButton>(w, "optBackgroundColor1")->setChecked(true);
      w.ShowOptions(false);
      Control<QCheckBox>(w, "chkHideMouseHoverLocations")->setChecked(true);
      // 600 by 500 pixels are saved as FormWidth 9000 and FormHeight 7500.
      SetOuterSize(w, QSize(600, 500));
      w.Unload();
    }
    modSettings::Sync();
    const QMap<QString, QString> expected{
        {"Color0", "255"},          {"Color1", "1193046"},      {"Color2", "65535"},   {"Color3", "65280"},
        {"Active0", "1"},           {"Active2", "0"},           {"TailLength0", "30"}, {"TailLength3", "123"},
        {"DrawLines0", "False"},    {"DrawLines1", "True"},     {"BackgroundColor", "1"},
        {"OptionsVisible", "False"}, {"HideMouseHoverLocations", "1"}, {"FormHeight", "7500"},
        {"FormWidth", "9000"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
      QCOMPARE(modSettings::GetSetting(Section, it.key(), "<none>"), it.value());

    frmSmithChartMulti again;
    again.Load();
    QCOMPARE(Control<clsColorPicker>(again, "clrColor1")->Color(), 0x00123456u);
    QVERIFY(!Control<QCheckBox>(again, "chkActive2")->isChecked());
    QVERIFY(!again.Store().ChannelVisible(2));
    QCOMPARE(again.Store().Channels(3).TailLength, 123);
    QCOMPARE(Control<QLineEdit>(again, "txtTailLength3")->text(), QString("123"));
    QVERIFY(!again.Store().Channels(0).DrawLines);
    QVERIFY(Control<QRadioButton>(again, "optBackgroundColor1")->isChecked());
    QCOMPARE(again.Chart()->BackColour(), 0xFFFFFFu);
    QCOMPARE(again.Drawing().BackgroundIndex(), 1);
    QVERIFY(!again.OptionsVisible());
    QVERIFY(Control<QCheckBox>(again, "chkHideMouseHoverLocations")->isChecked());
    // This window is never shown, so its size has to come from Load reading the stored twips back
    // into pixels.
    QCOMPARE(again.frameGeometry().size(), QSize(600, 500));
  }

  // A stored length is forced into 0 to 3000 on loading, and the box shows the corrected value
  // instead of the stored text.
  void storedTailLengthClamped_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("-5") << "-5" << 0;
    QTest::newRow("2147483647") << "2147483647" << 3000;
  }
  void storedTailLengthClamped() {
    QFETCH(QString, stored);
    QFETCH(int, loaded);
    // Written after init has cleared the section and before Load reads it; the order matters
    // because Load is where the clamp is applied.
    modSettings::SaveSetting(Section, "TailLength2", stored);
    frmSmithChartMulti w;
    w.Load();
    QCOMPARE(w.Store().Channels(2).TailLength, loaded);
    QCOMPARE(Control<QLineEdit>(w, "txtTailLength2")->text(), QString::number(loaded));
  }

  void tailLengthBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");
    QTest::newRow("-5") << "-5" << 0 << "0" << false;
    QTest::newRow("3001") << "3001" << 3000 << "3000" << false;
    QTest::newRow("3000") << "3000" << 3000 << "3000" << false;
    // Halves round to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    QTest::newRow("12.5") << "12.5" << 12 << "12" << false;
    QTest::newRow("13.5") << "13.5" << 14 << "14" << false;
    // Text that is not a number leaves the stored length at 30, keeps the typed text for
    // correction and warns.
    QTest::newRow("letters") << "abc" << 30 << "abc" << true;
    // A number too large for 32 bits is handled differently from letters and from 3001: the old 30
    // is put back with no warning and no clamp to 3000.
    QTest::newRow("beyond 32 bits") << "99999999999" << 30 << "30" << false;
  }
  // Enter applies the value and stays in the box with its text selected.
  void tailLengthBox() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(bool, warned);
    // Records message boxes instead of showing them, so a warning cannot block the test. It is
    // declared before the window and therefore outlives it.
    clsScriptedDialogService dialogs;
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.activateWindow();
    // The focus check at the end needs an active window, because a widget in an inactive one does
    // not report focus.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* box = Control<QLineEdit>(w, "txtTailLength1");
    box->setFocus();
    box->setText(typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.Store().Channels(1).TailLength, stored);
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->selectedText(), shown);
    QVERIFY(box->hasFocus());
    QCOMPARE(dialogs.boxes.size(), warned ? 1 : 0);
    if (warned) {
      QCOMPARE(dialogs.boxes[0].title, QString("Invalid Tail Length - Tessaline"));
      QCOMPARE(dialogs.boxes[0].text,
               QString("The tail length is not numeric.  Please enter a new tail length and try again."));
      QCOMPARE(dialogs.boxes[0].icon, IDialogService::Icon::Warning);
    }
  }

  // Leaving the box applies it too; a new length restarts the tail.
  void leavingTailLengthBoxApplies() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    FourTails(w);
    QLineEdit* box = Control<QLineEdit>(w, "txtTailLength0");
    box->setFocus();
    box->setText("5");
    // Moving the focus to another box is what applies the value here; no key is pressed.
    Control<QLineEdit>(w, "txtTailLength2")->setFocus();
    QCOMPARE(w.Store().Channels(0).TailLength, 5);
    // The tail is restarted, not trimmed: with 40 points stored and a new length of 5 the count is
    // 1, not 5, and the tail begins at the next index to be written.
    QCOMPARE(w.Store().Channels(0).TailCount, 1);
    QCOMPARE(w.Store().Channels(0).TailStart, w.Store().Channels(0).NextIndex());
  }

  void escapeInTailLengthBoxHides() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    QSignalSpy closing(&w.Events(), &clsChildWindowEvents::Closing);
    // The key goes to the box and not to the window, so this covers Escape being passed on from a
    // focused child.
    QTest::keyClick(Control<QLineEdit>(w, "txtTailLength0"), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(closing.count(), 1);
  }

  // Esc in one of the window's menus closes the menu, not the window.
  void escapeInAMenuClosesOnlyTheMenu() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    QSignalSpy closing(&w.Events(), &clsChildWindowEvents::Closing);
    QMenu* menu = w.Commands().Menu("mnuView");
    QVERIFY(menu);
    // popup returns at once, where exec would block until the menu closed and the test could not
    // send the key.
    menu->popup(w.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(w.isVisible());
    QCOMPARE(closing.count(), 0);
  }

  // The close box hides and raises Closing; the points stay.
  void closeBoxOnlyHides() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.AppendGammaPoint(0, Polar(0.3, 0.1));
    QSignalSpy closing(&w.Events(), &clsChildWindowEvents::Closing);
    // close() returns false because the window refuses the close event and hides itself instead,
    // so it can be shown again with its points.
    QVERIFY(!w.close());
    QVERIFY(!w.isVisible());
    QCOMPARE(closing.count(), 1);
    QVERIFY(!w.GraphEmpty());
    ShowAndWait(w);
    w.Unload();
    QVERIFY(!w.isVisible());
    // Unload hides the window without raising Closing, so the count stays at the one from the
    // close box.
    QCOMPARE(closing.count(), 1);
  }

  void drawLinesButton_data() {
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("inside") << QPoint(5, 5) << true;
    // The toggle depends on where the button is released, not pressed. The two outside rows let go
    // beyond the right edge and one pixel above the top.
    QTest::newRow("outside right") << QPoint(40, 5) << false;
    QTest::newRow("outside above") << QPoint(5, -1) << false;
  }
  void drawLinesButton() {
    QFETCH(QPoint, release);
    QFETCH(bool, toggles);
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    QLabel* img = Control<QLabel>(w, "imgDrawLines2");
    // Keeps the unpressed picture so the test can tell both that pressing changes it and that a
    // cancelled press restores it.
    const QImage up = img->pixmap().toImage();
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(img->pixmap().toImage() != up);  // the pressed look
    QTest::mouseRelease(img, Qt::LeftButton, {}, release);
    // Lines are on by default, so a successful toggle leaves DrawLines false.
    QCOMPARE(w.Store().Channels(2).DrawLines, !toggles);
    if (!toggles) QVERIFY(img->pixmap().toImage() == up);
  }

  // Options hidden: the chart starts 60 twips below the toolbar and is the
  // largest square that fits the width and the available height.
  void layoutSquare_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("side");
    // 600 pixels are 9000 twips, which leaves 7710 for the chart. That is below the 12000 twips of
    // width, so the height decides the side.
    QTest::newRow("wide: H") << QSize(800, 600) << (9000 - 810 - 480);
    // 300 pixels are 4500 twips, less than the 7710 left by the height, so the width decides.
    QTest::newRow("narrow: the width") << QSize(300, 600) << 4500;
  }
  void layoutSquare() {
    QFETCH(QSize, client);
    QFETCH(int, side);
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.ShowOptions(false);
    SetClientSize(w, client);
    QTRY_COMPARE(w.Client()->size(), client);
    const QRect toolbar = Twips(w.Toolbar()->geometry());
    QCOMPARE(toolbar.top(), 0);
    const QRect chart = Twips(w.Chart()->geometry());
    QCOMPARE(chart.top(), toolbar.height() + 60);
    QCOMPARE(chart.left(), 0);
    QCOMPARE(chart.width(), side);
    QCOMPARE(chart.height(), side);
    // Shown again: the panel 30 below the toolbar, the chart 90 below the panel.
    w.ShowOptions(true);
    const QRect panel = Twips(Control<QGroupBox>(w, "fmeOptions")->geometry());
    QCOMPARE(panel.top(), toolbar.height() + 30);
    // QRect::bottom() is one less than top plus height, so 1 is added to get the panel's true
    // lower edge before the 90 twip gap.
    QCOMPARE(Twips(w.Chart()->geometry()).top(), panel.bottom() + 1 + 90);
  }

  void hidingReadoutsGrowsChart() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.ShowOptions(false);
    // At this size the height limits the chart both before and after, so any space gained from the
    // readouts shows up in its side.
    SetClientSize(w, QSize(800, 600));
    QTRY_COMPARE(w.Client()->size(), QSize(800, 600));
    const QRect before = Twips(w.Chart()->geometry());
    QLabel* replaying = Control<QLabel>(w, "lblReplaying");
    QCOMPARE(Twips(replaying->geometry()).left(), 3960);
    Control<QCheckBox>(w, "chkHideMouseHoverLocations")->setChecked(true);
    const QRect after = Twips(w.Chart()->geometry());
    // The side grows by 710 twips. That is not a whole number of pixels, so a difference of up to
    // one pixel, 15 twips, is accepted.
    QVERIFY(qAbs(after.height() - before.height() - 710) <= 15);
    QVERIFY(!Control<QLabel>(w, "lblGammaMagValue")->isVisibleTo(&w));
    // With the readouts gone, the label moves from its fixed 3960 to 120 twips right of the chart
    // and 260 above the bottom of the 9000 twip client area.
    QVERIFY(qAbs(Twips(replaying->geometry()).left() - (after.right() + 1 + 120)) <= 15);
    QVERIFY(qAbs(Twips(replaying->geometry()).top() - (9000 - 260)) <= 15);
  }

  // The size is written only for a normal window, each side only above 3000.
  void unloadSizeRules_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    // 200 pixels are exactly 3000 twips and are not saved, while 201 pixels are 3015 and are. The
    // two sides are judged separately, so one may be written and the other kept.
    QTest::newRow("3000 high, 3015 wide") << QSize(201, 200) << false << "earlier" << "3015";
    QTest::newRow("3015 high, 3000 wide") << QSize(200, 201) << false << "3015" << "earlier";
    // Both sides are well above 3000 here, so the maximised state alone must stop the write.
    QTest::newRow("maximised") << QSize(600, 600) << true << "earlier" << "earlier";
  }
  void unloadSizeRules() {
    QFETCH(QSize, size);
    QFETCH(bool, maximised);
    QFETCH(QString, height);
    QFETCH(QString, width);
    // A marker no size could produce, so an untouched setting can be told from one rewritten by
    // Unload.
    modSettings::SaveSetting(Section, "FormHeight", "earlier");
    modSettings::SaveSetting(Section, "FormWidth", "earlier");
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    SetOuterSize(w, size);
    if (maximised) {
      w.showMaximized();
      QTRY_VERIFY(w.windowState() & Qt::WindowMaximized);
    }
    w.Unload();
    QCOMPARE(modSettings::GetSetting(Section, "FormHeight"), height);
    QCOMPARE(modSettings::GetSetting(Section, "FormWidth"), width);
  }

  void restoreBringsBackMaximised() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    w.showMaximized();
    // LastWindowState is 2 for maximised and 0 for normal. The window system reports the change
    // later, so the test waits for it before closing.
    QTRY_COMPARE(w.LastWindowState(), 2);
    w.mnuFileClose_Click();
    w.show();
    w.Restore();
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    w.showNormal();
    QTRY_COMPARE(w.LastWindowState(), 0);
    w.showMinimized();
    // The last state before minimising was normal, so Restore must clear the minimised flag
    // without bringing back the earlier maximised one.
    w.Restore();
    QVERIFY(!(w.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
  }

  void activationRaisesActivated() {
    frmSmithChartMulti w;
    w.Load();
    // Attached before the window is shown, since showing may already activate it. How often
    // activation is reported depends on the window system, so one or more is accepted.
    QSignalSpy activated(&w.Events(), &clsChildWindowEvents::Activated);
    ShowAndWait(w);
    w.activateWindow();
    QTRY_VERIFY(activated.count() >= 1);
  }

  // A new colour recolours the channel's label and the whole tail at once.
  void colourChangeRecolours() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    FourTails(w, 1);  // alone: two other tails crossing can XOR to red
    const QRgb red = qRgb(255, 0, 0);
    // Proves that red was on the chart to begin with; without this the zero count after the change
    // would show nothing.
    QVERIFY(CountColour(w.Chart()->BackingImage(), red) > 0);
    Control<clsColorPicker>(w, "clrColor0")->setColor(0x00FF00FF);
    QCOMPARE(CountColour(w.Chart()->BackingImage(), red), 0);
    QCOMPARE(Control<QLabel>(w, "lblChannel0")->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    const QImage now = w.Chart()->BackingImage();
    // A full redraw must give the same image, so the recolouring has left no stale pixels behind.
    w.Drawing().RedrawAllChannels();
    QVERIFY(w.Chart()->BackingImage() == now);
  }

  // The readout keeps its values outside the unit circle.
  void hoverFillsReadouts() {
    frmSmithChartMulti w;
    w.Load();
    // A reflection of j0.5 gives (1 + j0.5) / (1 - j0.5) = 0.6 + j0.8, which is 30 and 40 ohms on
    // a 50 ohm reference. The standing wave ratio is 1.5 / 0.5 = 3.
    w.picGraph_MouseMove(0.0, 0.5);
    const QStringList names{"lblRealImpedanceValue", "lblImaginaryImpedanceValue", "lblStandingWaveRatioValue",
                            "lblGammaMagValue", "lblGammaPhaseDegreesValue"};
    const QStringList expected{"30.000", "40.000", "3.000", "0.500", "90.000"};
    for (int i = 0; i < 5; ++i) QCOMPARE(Control<QLabel>(w, names[i])->text(), expected[i]);
    // This point has a magnitude of about 1.27, outside the unit circle, so the earlier readings
    // must stay.
    w.picGraph_MouseMove(0.9, 0.9);
    for (int i = 0; i < 5; ++i) QCOMPARE(Control<QLabel>(w, names[i])->text(), expected[i]);
    // Hidden readouts are still written.
    Control<QCheckBox>(w, "chkHideMouseHoverLocations")->setChecked(true);
    // A reflection of exactly 1 is an open circuit: the divisions for impedance and standing wave
    // ratio have a zero denominator, and the readouts show the infinity sign. The rim of the
    // circle still counts as inside.
    w.picGraph_MouseMove(1.0, 0.0);
    QCOMPARE(Control<QLabel>(w, "lblStandingWaveRatioValue")->text(), QString("\u221E"));
    QCOMPARE(Control<QLabel>(w, "lblRealImpedanceValue")->text(), QString("\u221E"));
  }

  // A real mouse move over the chart: its centre is a matched load.
  void mouseOverChartCentre() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    clsPlotCanvas* chart = w.Chart();
    QTest::mouseMove(chart, QPoint(chart->width() / 2, chart->height() / 2));
    // The starting text is a bare "0", while a computed reading has three decimals, so any other
    // text shows that the mouse move has arrived.
    QTRY_VERIFY(Control<QLabel>(w, "lblGammaMagValue")->text() != "0");
    // The middle pixel need not fall exactly on the chart's centre, so a small magnitude and one
    // ohm of deviation are allowed.
    QVERIFY(Control<QLabel>(w, "lblGammaMagValue")->text().toDouble() < 0.01);
    QVERIFY(std::fabs(Control<QLabel>(w, "lblRealImpedanceValue")->text().toDouble() - 50.0) < 1.0);
  }

  // The replay label and the drawn record during a replay.
  void replayShowsLabelAndSnapshots() {
    frmSmithChartMulti w;
    w.Load();
    ShowAndWait(w);
    FourTails(w);
    w.mnuViewReplay_Click();
    QLabel* label = Control<QLabel>(w, "lblReplaying");
    QVERIFY(label->isVisible());
    // The total is the 40 points of one channel, not the 160 stored across all four.
    QCOMPARE(label->text(), QString("Replaying 0 of 40"));
    QVERIFY(!w.ReplayEnabled());
    QVERIFY(w.ReplayStopEnabled());
    // The addresses are compared: during a replay the drawing must use the replay's own record,
    // not the store's or a copy.
    QCOMPARE(&w.Drawing().DrawnRecord(1), &w.Replay().ReplayChannels(1));
    QLineEdit* box = Control<QLineEdit>(w, "txtTailLength1");
    box->setText("4");
    QTest::keyClick(box, Qt::Key_Return);
    // A length entered during a replay has to reach both the replay's record and the live store,
    // or the channel would fall back to the old length once the replay stops.
    QCOMPARE(w.Replay().ReplayChannels(1).TailLength, 4);
    QCOMPARE(w.Store().Channels(1).TailLength, 4);
    w.mnuViewReplayStop_Click();
    QVERIFY(!label->isVisible());
    QVERIFY(w.ReplayEnabled());
  }

  void screenshot() {
    // The pictures go to the folder named in the environment variable, or to the system's
    // temporary folder if it is not set.
    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    for (int back = 0; back < 2; ++back) {
      frmSmithChartMulti w;
      w.Load();
      ShowAndWait(w);
      Control<QRadioButton>(w, back ? "optBackgroundColor1" : "optBackgroundColor0")->setChecked(true);
      FourTails(w);
      // Fills the readouts with a point inside the unit circle so the picture shows real values.
      // The call sets them directly, without depending on the pointer's position.
      w.picGraph_MouseMove(0.2, 0.3);
      QVERIFY(w.grab().save(dir + (back ? "/smith_chart_white.png" : "/smith_chart_black.png")));
      w.Unload();
    }
  }
};

QTEST_MAIN(tst_frmSmithChartMulti)
#include "tst_frmSmithChartMulti.moc"
