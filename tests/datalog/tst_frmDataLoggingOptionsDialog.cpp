// The Data Logging Options window driven through its controls: the
// trigger-edge selector (transition table and band limits), the trigger
// description rebuild, the logging-list files, the drive check, OK,
// Cancel, the close box, the folder that is stored, no folder watched while
// hidden, Ctrl+A, and a picture of each tab.
#include "tests/datalog/OptionsFixture.h"

#include "datalog/clsVolumes.h"
#include "datalog/widgets/clsTriggerEdgePicture.h"
#include "datalog/widgets/frmDataLoggingOptionsDialog.h"
#include "datalog/widgets/modTriggerEdgePictures.h"
#include "framectl/Panelry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QPointer>
#include <QtTest>

using M = frmDataLoggingOptions;
using D = frmDataLoggingOptionsDialog;

namespace {
// The real volumes and one more that is never ready.
class VolumesWithADeadDrive : public clsVolumes {
 public:
  // The trailing slash is part of the name: Drives() adds this exact text to the list, and both
  // IsReady() and the test's findText() compare against it.
  static inline const QString Dead = QStringLiteral("/no-such-drive/");
  QStringList Drives() const override { return clsVolumes::Drives() << Dead; }
  // The dead drive is ruled out before the base class is asked, so the result for it does not
  // depend on the machine; other drives get their real state.
  bool IsReady(const QString& drive) const override { return drive != Dead && clsVolumes::IsReady(drive); }
};

// Adds the dialog to the options fixture. The dialog works on a pointer to the base's options, and
// a base is built before and destroyed after the derived part, so the options outlive the window.
// Tests may edit through the controls or through the options and then compare both sides.
struct DialogFixture : OptionsFixture {
  std::unique_ptr<D> dlg;
  // Settings a test wants loaded must be stored before the fixture is built; edgeTransitions()
  // relies on this for its starting edge.
  explicit DialogFixture() { dlg = std::make_unique<D>(&options); }
  // Hidden first, then deleted, while the base's options still exist for whatever the dialog does
  // with them on the way out.
  ~DialogFixture() {
    dlg->hide();
    dlg.reset();
  }
  // Looks a control up by object name and by type, at any depth. A wrong name or a wrong type ends
  // the whole run through qFatal, so callers use the result without a null check. Where a missing
  // control should only fail one test, call findChild directly.
  template <class W>
  W* get(const QString& name) const {
    W* w = dlg->findChild<W*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  QListWidget* list() const { return get<QListWidget>("lstLoggingList"); }
  clsTriggerEdgePicture* picture() const { return get<clsTriggerEdgePicture>("picTriggerEdges"); }
  QPushButton* button(const QString& name) const { return get<QPushButton>(name); }
  QComboBox* combo(const QString& name) const { return get<QComboBox>(name); }
  QLineEdit* text(const QString& name) const { return get<QLineEdit>(name); }
  // The entries in the order shown, so a comparison checks both content and order.
  QStringList items(const QString& name) const {
    QStringList l;
    QComboBox* b = combo(name);
    for (int i = 0; i < b->count(); ++i) l << b->itemText(i);
    return l;
  }
  // One flag per row, in list order. Only a full check counts as ticked.
  QVector<bool> ticks() const {
    QVector<bool> t;
    for (int i = 0; i < list()->count(); ++i) t << (list()->item(i)->checkState() == Qt::Checked);
    return t;
  }
  // Changes the item itself, so the list sends the same change signal as a click on the check box.
  // The row must exist, since item() returns null outside the list.
  void tick(int row, bool on) const { list()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  // Waits until the window is active, because keyboard focus and shortcuts work only in an active
  // window.
  void show() const {
    dlg->show();
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
  }
  // Threshold trigger on "Forward Power", through the controls.
  void chooseThresholdOnPower() const {
    // Both steps are needed before the edge picture is enabled: the threshold type alone leaves it
    // disabled until a numeric description is chosen.
    get<QRadioButton>("optTriggerType1")->click();
    combo("cboTriggerDescription")->setCurrentIndex(0);
  }
  QString debugLog() const { return log->GetErrorLog(); }
};

// Writes the bytes without text translation, so CR LF and bare LF reach the disk as given. The
// file is closed when f goes out of scope, so its content is complete before the dialog reads it.
QString TestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}
}  // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each data row. State
// that lives outside the fixture, such as stored settings, scripted dialogs, the volumes instance
// and the current directory, is therefore reset there and not in the tests.
class tst_frmDataLoggingOptionsDialog : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;
  // Taken when the test object is built, before a file dialog can have moved the current
  // directory.
  const QString m_startFolder = QDir::currentPath();

 private slots:
  void init() {
    // Removes what an earlier test stored, so that a new fixture starts from the defaults the
    // tests compare with, such as a maximum file size of 10240.
    modSettings::DeleteSetting(TestSection);
    modSettings::Sync();
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() {
    m_boxes.reset();
    // Two tests install a volumes object that lives on their own stack. It is gone by now, so the
    // pointer to it must not stay for the next test.
    clsVolumes::SetInstance(nullptr);
    // The open and save boxes move the current directory into test folders.
    QDir::setCurrent(m_startFolder);
  }

  void theWindowAndItsTabs() {
    DialogFixture f;
    QCOMPARE(f.dlg->windowTitle(), QString("Data Logging Options - Tessaline - Norvane Devices, Inc."));
    auto* tabs = f.get<QTabWidget>("tabLoggingPreferences");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    QCOMPARE(captions, QStringList({"Logging List", "Triggers", "Sampling Rates", "File Name and Save Location",
                                    "File Options"}));
    QCOMPARE(tabs->currentIndex(), 0);
    // Uses findChild and not get(), so a missing frame fails this test with its name instead of
    // ending the run.
    for (const char* frame : {"fmeTriggerType", "fmeThresholdTriggerOptions", "fmeFileName", "fmeSaveLocation",
                              "fmeFileCreation", "fmeAppendHeader", "fmeMaxFileSize"})
      QVERIFY2(f.dlg->findChild<Panelry*>(frame), frame);
    QCOMPARE(f.get<Panelry>("fmeTriggerType")->Caption(), QString("Trigger Type"));
    QCOMPARE(f.items("cboColumnSeparator"), M::ColumnSeparatorEntries());
    QCOMPARE(f.items("cboBooleanTriggerThreshold"), QStringList({"True", "False"}));
    QCOMPARE(f.list()->count(), 3);
    QCOMPARE(f.ticks(), QVector<bool>({true, true, true}));
    QVERIFY(!f.button("cmdApply")->isEnabled());
    QVERIFY(f.button("cmdOK")->isDefault());
    QVERIFY(f.button("cmdLoggingListOpen")->isEnabled());
    QCOMPARE(f.text("txtTriggerDelay")->text(), QString("0.00"));
    QCOMPARE(f.text("txtMaxFileSize")->text(), QString("10240"));
    QVERIFY(f.get<QRadioButton>("optTriggerType0")->isChecked());
    QVERIFY(!f.picture()->isEnabled());
    QCOMPARE(f.picture()->PictureKey(), QString("disabledwave"));
    // The limits are twips turned into pixels at 15 to 1: 660 / 15 = 44, 1470 / 15 = 98 and 2655 /
    // 15 = 177.
    QCOMPARE(f.dlg->HighBandLimit(), 44);  // 660 twips
    QCOMPARE(f.dlg->LowBandLimit(), 98);   // 1470 twips
    QCOMPARE(f.picture()->height(), 177);  // 2655 twips
    // The threshold trigger enables its frame; the picture waits for a
    // numeric description.
    f.get<QRadioButton>("optTriggerType1")->click();
    QVERIFY(f.get<Panelry>("fmeThresholdTriggerOptions")->isEnabled());
    QVERIFY(f.text("txtTriggerDelay")->isEnabled());
    QVERIFY(!f.picture()->isEnabled());
    QVERIFY(f.button("cmdApply")->isEnabled());
    // A Boolean item takes its threshold from the True/False box and has no use for the edge
    // picture, so the two are enabled in turn: the box here, the picture once the numeric item is
    // chosen again below.
    f.combo("cboTriggerDescription")->setCurrentIndex(1);  // "RF On", a Boolean
    QVERIFY(f.combo("cboBooleanTriggerThreshold")->isEnabled());
    QVERIFY(!f.picture()->isEnabled());
    f.combo("cboTriggerDescription")->setCurrentIndex(0);
    QVERIFY(!f.combo("cboBooleanTriggerThreshold")->isEnabled());
    QVERIFY(f.picture()->isEnabled());
    QCOMPARE(f.picture()->PictureKey(), QString("wave"));
  }

  // A value set from code reacts as the user's edit: each marks changed.
  void everyControlMarksChanged_data() {
    QTest::addColumn<QString>("control");
    // The entries are object names, except "lstLoggingList row", which stands for a second kind of
    // change in the same list. A radio button listed here must be one that is off by default, or
    // the test has nothing to change.
    for (const char* c :
         {"chkLogDate", "chkLogTime", "chkLogRelativeTime", "lstLoggingList", "lstLoggingList row", "optTriggerType1",
          "cboBooleanTriggerThreshold", "chkPreTriggerEnabled", "chkPostTriggerEnabled", "txtTriggerDelay",
          "txtPreTriggerSize", "txtPostTriggerSize", "txtHighThreshold", "txtLowThreshold", "txtSamplingPeriod",
          "txtFileName", "txtMaxFileSize", "txtHeaderComments", "optSamplingRate0", "optFileNaming0",
          "cboFileExtension", "optFileCreation1", "optAppendHeader1", "optMaxFileSizeReached0", "cboColumnSeparator",
          "dirFileDirectory"})
      QTest::newRow(c) << QString(c);
  }
  // The type of the control found decides which edit is made. The list and the folder tree are
  // handled by name first, and a name that fits no branch fails the test, so a mistyped row cannot
  // pass unnoticed.
  void everyControlMarksChanged() {
    QFETCH(QString, control);
    QTemporaryDir dir;
    DialogFixture f;
    QVERIFY(!f.button("cmdApply")->isEnabled());
    if (control == "lstLoggingList") {
      f.tick(2, false);
      QCOMPARE(f.options.W().Ticks, QVector<bool>({true, true, false}));
    } else if (control == "lstLoggingList row") {
      // Moving the current row alters no tick, yet it counts as a change too.
      f.list()->setCurrentRow(1);
    } else if (control == "dirFileDirectory") {
      f.show();  // the folder view has its folders only while the window shows
      auto* tree = f.get<QTreeView>(control);
      // The index has to come from the tree's own model, which is why the window is shown first.
      tree->setCurrentIndex(qobject_cast<QFileSystemModel*>(tree->model())->index(dir.path()));
      QCOMPARE(f.options.W().Folder, dir.path());
    } else if (auto* c = f.dlg->findChild<QCheckBox*>(control)) {
      c->toggle();
    } else if (auto* t = f.dlg->findChild<QLineEdit*>(control)) {
      // Adding a character makes sure the text differs; setting the same text again would send no
      // change signal.
      t->setText(t->text() + "1");
    } else if (auto* o = f.dlg->findChild<QRadioButton*>(control)) {
      // Checking a button that is already on sends no signal, so the test would prove nothing
      // without this condition.
      QVERIFY(!o->isChecked());
      o->setChecked(true);
    } else if (auto* b = f.dlg->findChild<QComboBox*>(control)) {
      b->setCurrentIndex(1);
    } else {
      QFAIL("no such control");
    }
    // The button and the options keep the changed state in two places, and both have to agree.
    QVERIFY(f.button("cmdApply")->isEnabled());
    QVERIFY(f.options.OptionsChanged());
  }

  void theEnableRulesFollowTheControls() {
    DialogFixture f;
    // The separator is disabled for extension index 0 and enabled for index 1.
    QVERIFY(!f.combo("cboColumnSeparator")->isEnabled());
    f.combo("cboFileExtension")->setCurrentIndex(1);
    QVERIFY(f.combo("cboColumnSeparator")->isEnabled());
    QVERIFY(f.get<Panelry>("fmeAppendHeader")->isEnabled());
    // File creation choice 1 switches off the append-header frame, and the button is checked as
    // well as the frame.
    f.get<QRadioButton>("optFileCreation1")->setChecked(true);
    QVERIFY(!f.get<Panelry>("fmeAppendHeader")->isEnabled());
    QVERIFY(!f.get<QRadioButton>("optAppendHeader0")->isEnabled());
    QVERIFY(f.text("txtSamplingPeriod")->isEnabled());
    f.get<QRadioButton>("optSamplingRate0")->setChecked(true);
    QVERIFY(!f.text("txtSamplingPeriod")->isEnabled());
    // The pre-trigger size depends on two controls: the trigger type must be threshold and its own
    // check box must be ticked. Either one alone turns it off, so both are tried in turn.
    f.get<QRadioButton>("optTriggerType1")->setChecked(true);
    QVERIFY(f.text("txtPreTriggerSize")->isEnabled());
    f.get<QCheckBox>("chkPreTriggerEnabled")->setChecked(false);
    QVERIFY(!f.text("txtPreTriggerSize")->isEnabled());
    f.get<QRadioButton>("optTriggerType0")->setChecked(true);
    QVERIFY(!f.get<QCheckBox>("chkPreTriggerEnabled")->isEnabled());
    // What was applied is untouched until Apply.
    QCOMPARE(f.options.FileExtensionIndex(), 0);
    QCOMPARE(f.options.SamplingRate(), 1);
    // Apply copies the working values to the applied ones, which until here still held the
    // defaults 0 and 1.
    f.button("cmdApply")->click();
    QCOMPARE(f.options.FileExtensionIndex(), 1);
    QCOMPARE(f.options.SamplingRate(), 0);
    QCOMPARE(f.options.FileCreation(), 1);
  }

  void edgeTransitions_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("after");  // -1: nothing changes
    // Rows are the edge before, columns the inputs in the order of inputs[]. For edges 0 to 3,
    // above and below each toggle their own part: from 3, above gives 2 and below gives 1. Between
    // selects 4, and from 4 goes back to 0. Space steps 0, 1, 2, 3, 4 and then to 1, not to 0.
    const int table[5][4] = {{1, 2, 4, 1}, {0, 3, 4, 2}, {3, 0, 4, 3}, {2, 1, 4, 4}, {1, 2, 0, 1}};
    const char* inputs[] = {"above", "below", "between", "space"};
    for (int b = 0; b < 5; ++b) {
      // Five edges by four inputs give 20 rows, and the key that does nothing adds one per edge,
      // 25 in all.
      for (int i = 0; i < 4; ++i) QTest::addRow("%d, %s", b, inputs[i]) << b << inputs[i] << table[b][i];
      QTest::addRow("%d, another key", b) << b << "key A" << -1;
    }
  }
  void edgeTransitions() {
    QFETCH(int, before);
    QFETCH(QString, input);
    QFETCH(int, after);
    // Stored before the fixture exists, so the dialog starts at this edge through the normal load
    // and no earlier transition is involved.
    modSettings::SaveSetting(TestSection, "TriggerEdge", QString::number(before));
    DialogFixture f;
    f.chooseThresholdOnPower();
    QCOMPARE(f.options.W().TriggerEdge, before);
    // Choosing the trigger has already marked the options changed. Committing clears that, so an
    // enabled Apply button later can only come from the input under test.
    f.options.CommitOptions();
    QVERIFY(!f.button("cmdApply")->isEnabled());
    clsTriggerEdgePicture* pic = f.picture();
    QVERIFY(pic->isEnabled());
    // With limits at 44 and 98, the heights 10, 150 and 70 fall above, below and between. The
    // right button is used once to show that the choice depends on the position and not on the
    // button.
    if (input == "above")
      QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(100, 10));
    else if (input == "below")
      QTest::mouseRelease(pic, Qt::RightButton, {}, QPoint(100, 150));
    else if (input == "between")
      QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(100, 70));
    else if (input == "space")
      QTest::keyClick(pic, Qt::Key_Space);
    else
      QTest::keyClick(pic, Qt::Key_A);
    // Indexed by the edge value, 0 to 4, so the order must match the edge numbers.
    const char* keys[] = {"wave", "waveabove", "wavebelow", "waveabovebelow", "wavebetween"};
    // Has to come before keys[after], as -1 is no valid index.
    if (after < 0) {
      QCOMPARE(f.options.W().TriggerEdge, before);
      QVERIFY(!f.button("cmdApply")->isEnabled());
      return;
    }
    QCOMPARE(f.options.W().TriggerEdge, after);
    QCOMPARE(pic->PictureKey(), QString(keys[after]));
    QVERIFY(f.button("cmdApply")->isEnabled());
    // A threshold is enabled only if the edge uses it: 1 needs the high one, 2 the low one, 3 and
    // 4 both.
    QCOMPARE(f.text("txtHighThreshold")->isEnabled(), after == 1 || after == 3 || after == 4);
    QCOMPARE(f.text("txtLowThreshold")->isEnabled(), after == 2 || after == 3 || after == 4);
  }

  void bandLimits_data() {
    // Both limits belong to the outer bands: 44 still counts as above and 98 already as below,
    // which leaves 45 to 97 for between. The picture is 288 by 177, so (287, 176) is its last
    // pixel, and 288 or 177 lies just outside.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("after");  // from edge 0; -1 nothing changes
    QTest::newRow("top row") << QPoint(5, 0) << 1;
    QTest::newRow("on the high limit") << QPoint(5, 44) << 1;
    QTest::newRow("just below the high limit") << QPoint(5, 45) << 4;
    QTest::newRow("just above the low limit") << QPoint(5, 97) << 4;
    QTest::newRow("on the low limit") << QPoint(5, 98) << 2;
    QTest::newRow("bottom row") << QPoint(287, 176) << 2;
    QTest::newRow("left of the picture") << QPoint(-1, 50) << -1;
    QTest::newRow("above the picture") << QPoint(5, -1) << -1;
    QTest::newRow("at its width") << QPoint(288, 50) << -1;
    QTest::newRow("at its height") << QPoint(5, 177) << -1;
  }
  void bandLimits() {
    QFETCH(QPoint, at);
    QFETCH(int, after);
    DialogFixture f;
    f.chooseThresholdOnPower();
    f.options.CommitOptions();
    QCOMPARE(f.picture()->width(), 288);
    // The release is sent to the picture even for points outside it, as happens when a button is
    // pressed inside and let go elsewhere. The picture itself has to reject such points.
    QTest::mouseRelease(f.picture(), Qt::LeftButton, {}, at);
    QCOMPARE(f.options.W().TriggerEdge, after < 0 ? 0 : after);
    QCOMPARE(f.button("cmdApply")->isEnabled(), after >= 0);
  }

  void theEdgePictures() {
    // Each known key must draw something, while an unknown key gives a null picture and not some
    // default wave.
    for (const QString& key : modTriggerEdgePictures::Keys())
      QVERIFY(!modTriggerEdgePictures::Picture(key, QSize(280, 177), 44, 98).isNull());
    QVERIFY(modTriggerEdgePictures::Picture("other", QSize(280, 177), 44, 98).isNull());
    // The lit band differs: above lights the top, below the bottom.
    const QImage above = modTriggerEdgePictures::Picture("waveabove", QSize(280, 177), 44, 98).toImage();
    const QImage below = modTriggerEdgePictures::Picture("wavebelow", QSize(280, 177), 44, 98).toImage();
    // Row 2 lies in the band over the high limit of 44 and row 170 in the band under the low limit
    // of 98, so both outer bands are compared.
    QVERIFY(above.pixel(2, 2) != below.pixel(2, 2));
    QVERIFY(above.pixel(2, 170) != below.pixel(2, 170));
  }

  void unTickingTheTriggerItemClearsTheChoice() {
    DialogFixture f;
    f.chooseThresholdOnPower();
    QCOMPARE(f.items("cboTriggerDescription"), QStringList({"Forward Power", "RF On"}));
    // Each tick change rebuilds the trigger list from the ticked items. Row 0 is "Forward Power",
    // the chosen one, so the choice falls to -1. Ticking it again brings back the entry but not
    // the choice. "Volts" is ticked throughout and still not offered as a trigger.
    f.tick(0, false);
    QCOMPARE(f.items("cboTriggerDescription"), QStringList({"RF On"}));
    QCOMPARE(f.combo("cboTriggerDescription")->currentIndex(), -1);
    f.tick(0, true);
    QCOMPARE(f.items("cboTriggerDescription"), QStringList({"Forward Power", "RF On"}));
    QCOMPARE(f.combo("cboTriggerDescription")->currentIndex(), -1);
    // A chosen item that stays ticked stays chosen through a rebuild.
    f.combo("cboTriggerDescription")->setCurrentIndex(1);
    // "RF On" moves from index 1 to index 0 here, so the choice has to be kept by item and not by
    // position. The check compares the text for that reason.
    f.tick(0, false);
    QCOMPARE(f.combo("cboTriggerDescription")->currentText(), QString("RF On"));
  }

  void selectAllTicksEveryItem() {
    DialogFixture f;
    // Starts from no ticks and a committed state, so that the ticks and the enabled Apply button
    // below are the work of the menu action.
    f.options.ListUnselectAll();
    f.options.CommitOptions();
    QCOMPARE(f.ticks(), QVector<bool>({false, false, false}));
    // The action is triggered directly; the popup need not be open for it.
    f.get<QAction>("mnuPopupListSelectAll")->trigger();
    QCOMPARE(f.ticks(), QVector<bool>({true, true, true}));
    QCOMPARE(f.items("cboTriggerDescription"), QStringList({"Forward Power", "RF On"}));
    QVERIFY(f.button("cmdApply")->isEnabled());
    f.get<QAction>("mnuPopupListUnselectAll")->trigger();
    QCOMPARE(f.ticks(), QVector<bool>({false, false, false}));
    QVERIFY(f.items("cboTriggerDescription").isEmpty());
  }

  void theRightButtonOpensThePopup() {
    DialogFixture f;
    f.show();
    auto* menu = f.dlg->findChild<QMenu*>("mnuPopupList");
    QVERIFY(menu);
    // A list view receives its mouse events on the viewport, so that is the target. The left
    // button comes first to show that a release alone does not open the menu.
    QTest::mouseRelease(f.list()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!menu->isVisible());
    QTest::mouseRelease(f.list()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    // Closes the popup before the fixture takes the window down.
    menu->hide();
  }

  // An exit while a logging-list file dialog is up unloads the options
  // with their window: the click ends without touching either, and the
  // list file is neither read nor written.
  void exitDuringAListFileDialog_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("open") << "cmdLoggingListOpen";
    QTest::newRow("save as") << "cmdLoggingListSaveAs";
  }
  void exitDuringAListFileDialog() {
    QFETCH(QString, button);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    {
      // The inner block closes the file before the dialog is given its path.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("Volts\r\n");
    }
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    // Made with new and without the fixture, because the test deletes the window and the options
    // itself in the middle of a click.
    auto* options = new RecordingOptions;
    DataLogOwnerStub owner{options, TestSection, log};
    options->Load();
    options->LoadList(TestDescriptions(), {false, true, false}, {true, true, false}, {true, true, true});
    auto* dlg = new D(options);
    // A QPointer turns null when its object is deleted, so these two can still be asked after the
    // raw pointers have gone stale.
    QPointer<QWidget> window = dlg;
    QPointer<QObject> model = options;
    QPushButton* b = dlg->findChild<QPushButton*>(button);
    QVERIFY(b);
    // A usable path is answered, so a cancelled dialog cannot be the reason that the file stays as
    // it was.
    m_boxes->fileAnswers << path;
    // Runs while the file dialog is up. The window goes first because it works on the options.
    m_boxes->whileShown = [&] {
      delete dlg;
      delete options;
    };
    // After this call dlg, options and b, a child of the window, are all deleted. Only the
    // QPointers, the path and the scripted dialogs may be used from here on.
    b->click();
    QVERIFY(window.isNull());
    QVERIFY(model.isNull());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("Volts\r\n"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void aSavedListOpensAgain() {
    QTemporaryDir dir;
    DialogFixture f;
    f.tick(1, false);
    const QString path = dir.filePath("list.txt");
    m_boxes->fileAnswers << path;
    f.button("cmdLoggingListSaveAs")->click();
    QCOMPARE(m_boxes->dialogTitles.value(0), QString("Save Logging List As - Tessaline"));
    QCOMPARE(m_boxes->dialogFilters.value(0), QString("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only ticked items are written, in list order, each ended by CR LF, the last one included.
    QCOMPARE(file.readAll(), QByteArray("Forward Power\r\nVolts\r\n"));
    file.close();

    // Makes the ticks differ from the saved ones in rows 0 and 1, so the open has to set one and
    // clear the other: it replaces the ticks and does not add to them.
    f.tick(0, false);
    f.tick(1, true);
    m_boxes->fileAnswers << path;
    f.button("cmdLoggingListOpen")->click();
    QCOMPARE(m_boxes->dialogTitles.value(1), QString("Open Logging List - Tessaline"));
    QCOMPARE(f.ticks(), QVector<bool>({true, false, true}));
    QVERIFY(m_boxes->boxes.isEmpty());
    // Both names are found, yet one not-found line is expected. Cut at CR LF, the text has three
    // pieces, and the last one, after the final CR LF, is empty.
    QCOMPARE(f.debugLog().count("frmDataLoggingOptions: ListOpen - Item Not Found: "), 1);
    QVERIFY(f.button("cmdApply")->isEnabled());
  }

  void threeTickedItemsRoundTrip() {
    // All three items ticked: saved bytes exact, the open ticks the same three.
    QTemporaryDir dir;
    DialogFixture f;
    const QString path = dir.filePath("three.txt");
    m_boxes->fileAnswers << path;
    f.button("cmdLoggingListSaveAs")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Forward Power\r\nRF On\r\nVolts\r\n"));
    // Without this the ticks would be right before the open and the check would prove nothing.
    f.options.ListUnselectAll();
    m_boxes->fileAnswers << path;
    f.button("cmdLoggingListOpen")->click();
    QCOMPARE(f.ticks(), QVector<bool>({true, true, true}));
    QCOMPARE(f.debugLog().count("ListOpen - Item Not Found: "), 1);
  }

  void listFilesThatOpenNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ticksKept");
    // Two kinds of failure. Text without any CR LF counts as empty and leaves the ticks alone.
    // Text with CR LF is taken as a list, and if no name matches, all ticks end up cleared. Names
    // must match exactly, in letter case and in blanks.
    QTest::newRow("empty") << QByteArray() << "ListOpen - ReadFile Empty: " << true;
    QTest::newRow("one line without CR LF") << QByteArray("Volts") << "ListOpen - ReadFile Empty: " << true;
    QTest::newRow("LF only") << QByteArray("Forward Power\nVolts\n") << "ListOpen - ReadFile Empty: " << true;
    QTest::newRow("letter case") << QByteArray("forward power\r\nVOLTS\r\n") << "ListOpen - No Matching Items: "
                                 << false;
    QTest::newRow("trailing blanks") << QByteArray("Volts \r\nRF On\t\r\n") << "ListOpen - No Matching Items: "
                                     << false;
  }
  void listFilesThatOpenNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(bool, ticksKept);
    QTemporaryDir dir;
    DialogFixture f;
    // Gives the pattern true, false, true, which differs both from a fresh list and from a cleared
    // one, so kept ticks can be told from either.
    f.tick(1, false);
    const QString path = TestFile(dir, "list.txt", bytes);
    m_boxes->fileAnswers << path;
    f.button("cmdLoggingListOpen")->click();
    QCOMPARE(f.ticks(), ticksKept ? QVector<bool>({true, false, true}) : QVector<bool>({false, false, false}));
    QVERIFY2(f.debugLog().contains("frmDataLoggingOptions: " + line + path), qPrintable(f.debugLog()));
    QVERIFY(f.debugLog().contains("frmDataLoggingOptions: cmdLoggingListOpen_Click - ListOpen Error"));
    // The detailed line with the path comes before the general one from the click handler, and the
    // user sees a single box that points to the log.
    QVERIFY(f.debugLog().indexOf(line) < f.debugLog().indexOf("ListOpen Error"));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Open Logging List File Error - Tessaline"));
    QCOMPARE(m_boxes->boxes[0].text,
             QString("There was an error opening the logging list file.  Please check the debug log for details."));
  }

  void aCancelledOpenSaysNothing() {
    DialogFixture f;
    // No file answer is queued, which the scripted service treats as a cancelled dialog. The two
    // recorded titles show that both dialogs did come up.
    f.button("cmdLoggingListOpen")->click();
    f.button("cmdLoggingListSaveAs")->click();
    QCOMPARE(m_boxes->dialogTitles.size(), 2);
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY(!f.debugLog().contains("frmDataLoggingOptions"));
  }

  void aDriveThatIsNotReadyGoesBack() {
    // Declared before the fixture so that it outlives the dialog, and installed before the dialog
    // is built so that the extra drive is in its list.
    VolumesWithADeadDrive volumes;
    clsVolumes::SetInstance(&volumes);
    DialogFixture f;
    f.show();
    QComboBox* drives = f.combo("drvFileDrive");
    const QString applied = f.options.AppliedDrive();
    QVERIFY(!applied.isEmpty());
    QCOMPARE(drives->currentText(), applied);
    const int dead = drives->findText(VolumesWithADeadDrive::Dead);
    QVERIFY(dead >= 0);
    // Selecting the drive runs the whole check at once: the box is shown and the selection put
    // back before this call returns.
    drives->setCurrentIndex(dead);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Drive Not Ready - Tessaline"));
    QCOMPARE(m_boxes->boxes[0].text,
             QString("The drive selected is not ready and can not be accessed.  Please try a different drive."));
    QCOMPARE(drives->currentText(), applied);
    QCOMPARE(f.options.W().Drive, applied);
    // The folder has to go back together with the drive, or the two would no longer belong to each
    // other. Apply stays enabled even though the old drive is back.
    QCOMPARE(f.options.W().Folder, f.options.Directory());
    QVERIFY(f.button("cmdApply")->isEnabled());
  }

  void aReadyDriveWithoutAFolderGoesBack() {
    // A volume that says it is ready but whose root cannot be listed.
    struct Volumes : clsVolumes {
      QStringList Drives() const override { return clsVolumes::Drives() << QStringLiteral("/no-such-mount/"); }
      // Reporting ready gets past the first check, so the failure comes from setting the path and
      // brings up the other message.
      bool IsReady(const QString&) const override { return true; }
    } volumes;
    clsVolumes::SetInstance(&volumes);
    DialogFixture f;
    f.show();
    QComboBox* drives = f.combo("drvFileDrive");
    const QString applied = drives->currentText();
    drives->setCurrentIndex(drives->findText("/no-such-mount/"));
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Error Setting The Drive - Tessaline"));
    // Only the start is compared, up to the error number; the description that follows is left
    // open.
    QVERIFY(m_boxes->boxes[0].text.startsWith(
        "There was an error trying to set the path to the drive selected.  Please try a different drive.\r\n\r\n2: "));
    QCOMPARE(drives->currentText(), applied);
    QCOMPARE(f.options.W().Folder, f.options.Directory());
    QVERIFY(!f.debugLog().contains("frmDataLoggingOptions"));
  }

  void cancelShowsTheAppliedEdgeNextTime() {
    DialogFixture f;
    f.chooseThresholdOnPower();
    // From edge 0, a release at height 5 gives edge 1. OK then applies it together with the high
    // threshold, so there is an applied edge other than the default to return to.
    QTest::mouseRelease(f.picture(), Qt::LeftButton, {}, QPoint(5, 5));
    f.text("txtHighThreshold")->setText("10");
    f.button("cmdOK")->click();
    QCOMPARE(f.options.TriggerEdge(), 1);
    f.show();
    QTest::mouseRelease(f.picture(), Qt::LeftButton, {}, QPoint(5, 150));  // 1 -> 3
    QCOMPARE(f.picture()->PictureKey(), QString("waveabovebelow"));
    f.button("cmdCancel")->click();
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.options.TriggerEdge(), 1);
    f.show();
    // The picture must follow the restored edge. If Cancel reset only the options, the window
    // would come back showing the edge that was given up.
    QCOMPARE(f.picture()->PictureKey(), QString("waveabove"));
    QCOMPARE(f.options.W().TriggerEdge, 1);
    QVERIFY(!f.button("cmdApply")->isEnabled());
  }

  void okWithNothingChangedOnlyHides() {
    DialogFixture f;
    f.show();
    QVERIFY(!f.button("cmdApply")->isEnabled());
    f.button("cmdOK")->click();
    QVERIFY(!f.dlg->isVisible());
    // init() emptied the section, so an empty store means that OK wrote nothing, not even the
    // defaults, and the owner was not told to apply either.
    QVERIFY(f.options.SavedKeys.isEmpty());
    QVERIFY(OptionsFixture::Stored().isEmpty());
    QCOMPARE(f.applies->count(), 0);
  }

  void aRefusedOkKeepsTheWindowOpen() {
    DialogFixture f;
    f.show();
    f.text("txtMaxFileSize")->setText("0");
    f.button("cmdOK")->click();
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(m_boxes->boxes.size(), 1);
    // The refused field is on the last tab, so the dialog has to switch pages before the field can
    // take the focus. The focus may arrive a little later, hence the retrying check that follows.
    QCOMPARE(f.get<QTabWidget>("tabLoggingPreferences")->currentIndex(), 4);
    QTRY_COMPARE(QApplication::focusWidget(), f.text("txtMaxFileSize"));
    QCOMPARE(f.text("txtMaxFileSize")->selectedText(), QString("0"));
    // The window is activated again after the box: nothing is committed.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f.dlg.get(), &activate);
    QCOMPARE(f.options.MaxFileSize(), 10240);
    QVERIFY(f.button("cmdApply")->isEnabled());
    // The owner refuses while it logs: the window stays open too.
    f.text("txtMaxFileSize")->setText("20");
    // With the owner in state 1, applying asks a question first. Cancel refuses and keeps 10240;
    // OK lets 20 through and leaves the owner in state 0.
    f.owner.State = 1;
    m_boxes->boxAnswers << IDialogService::Result::Cancel;
    f.button("cmdOK")->click();
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(f.options.MaxFileSize(), 10240);
    f.button("cmdApply")->click();  // the second question is answered OK
    QCOMPARE(f.options.MaxFileSize(), 20);
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(f.owner.State, 0);
  }

  void theCloseBoxActsAsCancel() {
    DialogFixture f;
    f.show();
    f.text("txtFileName")->setText("Changed_");
    f.get<QCheckBox>("chkLogDate")->click();
    QVERIFY(f.button("cmdApply")->isEnabled());
    // Closing must undo the edits in the controls as well as in the options, since the same window
    // is shown again later.
    f.dlg->close();
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.text("txtFileName")->text(), QString("LogFile_"));
    QVERIFY(!f.get<QCheckBox>("chkLogDate")->isChecked());
    QVERIFY(!f.button("cmdApply")->isEnabled());
    QCOMPARE(f.options.FileName(), QString("LogFile_"));
    // Esc too.
    f.show();
    f.text("txtFileName")->setText("Esc_");
    QTest::keyClick(f.dlg.get(), Qt::Key_Escape);
    QVERIFY(!f.dlg->isVisible());
    QCOMPARE(f.options.W().FileName, QString("LogFile_"));
  }

  // A hidden window watches no folder: three hidden windows whose folder
  // churns hold no folder model (what watches and lists a folder); a shown
  // one has it on its folder, and hiding drops it again.
  void aHiddenWindowWatchesNoFolder() {
    QTemporaryDir dir;
    // Absolute form, so that it can be compared with the path the folder model reports.
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    DialogFixture a, b, c;
    const QList<DialogFixture*> all{&a, &b, &c};
    // Counts the models owned by the dialog at any depth, so one that was only detached from the
    // tree would still show up.
    const auto models = [](const DialogFixture& f) { return f.dlg->findChildren<QFileSystemModel*>().size(); };
    for (DialogFixture* f : all) {
      f->options.SelectFolder(folder);
      QVERIFY(f->options.ApplyOptions(true));
    }
    // Writes to churn0 to churn4 in turn and deletes churn4 after each write, so the folder sees
    // files created, changed and removed. Handling events on each pass gives a folder watcher the
    // chance to react.
    for (int i = 0; i < 50; ++i) {
      QFile file(dir.filePath(QStringLiteral("churn%1.txt").arg(i % 5)));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
      file.write("x");
      file.close();
      if (i % 5 == 4) QFile::remove(file.fileName());
      QCoreApplication::processEvents();
    }
    for (DialogFixture* f : all) {
      QCOMPARE(models(*f), qsizetype(0));
      QVERIFY(!qobject_cast<QFileSystemModel*>(f->get<QTreeView>("dirFileDirectory")->model()));
    }
    a.show();
    QCOMPARE(models(a), qsizetype(1));
    auto* fs = qobject_cast<QFileSystemModel*>(a.get<QTreeView>("dirFileDirectory")->model());
    QVERIFY(fs);
    QCOMPARE(fs->filePath(a.get<QTreeView>("dirFileDirectory")->currentIndex()), folder);
    QCOMPARE(models(b) + models(c), qsizetype(0));
    a.dlg->hide();
    QCOMPARE(models(a), qsizetype(0));
    // Shown again, it is back on the folder.
    a.show();
    // Fetched again, because hiding deleted the earlier model and the old pointer must not be
    // used.
    fs = qobject_cast<QFileSystemModel*>(a.get<QTreeView>("dirFileDirectory")->model());
    QVERIFY(fs);
    QCOMPARE(fs->filePath(a.get<QTreeView>("dirFileDirectory")->currentIndex()), folder);
  }

  void theHighlightedFolderIsAppliedStoredAndReloaded() {
    QTemporaryDir dir;
    // Creates both levels, logs and run1, inside the temporary folder.
    QVERIFY(QDir(dir.path()).mkpath("logs/run1"));
    const QString folder = QFileInfo(dir.filePath("logs/run1")).absoluteFilePath();
    {
      DialogFixture f;
      f.show();
      auto* tree = f.get<QTreeView>("dirFileDirectory");
      auto* fs = qobject_cast<QFileSystemModel*>(tree->model());
      QVERIFY(fs);
      tree->setCurrentIndex(fs->index(folder));
      QCOMPARE(f.options.W().Folder, folder);
      QVERIFY(f.button("cmdApply")->isEnabled());
      // OK carries the folder three ways, checked below: to the applied options, to the stored
      // settings, and to the owner, which gets the folder and the file name joined by a slash.
      f.button("cmdOK")->click();
      QVERIFY(!f.dlg->isVisible());
      QCOMPARE(f.options.Directory(), folder);
      QCOMPARE(OptionsFixture::Stored().value("FileDirectory"), folder);
      QCOMPARE(f.owner.Last.DirectoryAndFileName, folder + "/LogFile_");
    }
    // A new options object, made after the window and its options are gone, can know the folder
    // only from the settings. The section has to be set before Load(), which reads from it.
    RecordingOptions again;
    again.setWinRegistrySection(TestSection);
    again.Load();
    QCOMPARE(again.Directory(), folder);
  }

  void ctrlASelectsTheWholeText() {
    DialogFixture f;
    f.show();
    // The file name is on the fourth tab, and a field on a hidden page cannot take the focus.
    f.get<QTabWidget>("tabLoggingPreferences")->setCurrentIndex(3);
    QLineEdit* name = f.text("txtFileName");
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    // Clears any selection made on gaining focus and puts the cursor inside the text, so a full
    // selection can only come from the shortcut. The text is compared as well, to show that no "a"
    // was typed.
    name->deselect();
    name->setCursorPosition(2);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(name->selectedText(), QString("LogFile_"));
    QCOMPARE(name->text(), QString("LogFile_"));
  }

  void screenshotOfEachTab() {
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    // Pictures are written only where an output folder is named; otherwise the test counts as
    // skipped and not as failed.
    if (out.isEmpty()) QSKIP("TESSALINE_TEST_OUTPUT not set");
    const QString folder = QDir(out).filePath("datalog");
    QDir().mkpath(folder);
    DialogFixture f;
    f.chooseThresholdOnPower();
    // Below and then above leads from 0 over 2 to 3, the edge that enables both threshold fields,
    // so the picture of that tab shows both in use.
    QTest::mouseRelease(f.picture(), Qt::LeftButton, {}, QPoint(5, 150));
    QTest::mouseRelease(f.picture(), Qt::LeftButton, {}, QPoint(5, 5));  // 2 -> 3
    f.text("txtHighThreshold")->setText("150");
    f.text("txtLowThreshold")->setText("25");
    f.text("txtHeaderComments")->setText("Bench run, unit 7");
    QVERIFY(f.options.ApplyOptions(false));
    f.show();
    auto* tabs = f.get<QTabWidget>("tabLoggingPreferences");
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      // Lets the newly selected page lay itself out and paint before it is grabbed.
      QCoreApplication::processEvents();
      const QImage img = f.dlg->grab().toImage();
      QVERIFY(!img.isNull());
      QVERIFY(img.save(QDir(folder).filePath(QStringLiteral("options_tab%1.png").arg(i))));
    }
  }
};

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_frmDataLoggingOptionsDialog)
#include "tst_frmDataLoggingOptionsDialog.moc"
