/*
 * Drives the about window through its public calls, then reads its child widgets by object name to
 * check texts, visibility and positions. Filling either product panel switches the layout, which
 * sets the window height and moves the title frame together with the widgets below it. Expected
 * tops are written in twips and go through the program's own conversion, while the height is
 * multiplied back by 15. Tests of the modal show queue their steps before calling exec(), because
 * exec() blocks until the window ends.
 */
#include "common/about/frmAbout.h"
#include "common/modNumeric.h"
#include "framectl/Panelry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

// A control's top in pixels, and a top in twips as the window places it.
int Top(const frmAbout& dlg, const char* name) {
  auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(name));
  // An unknown name gives -1000, which matches none of the expected tops, so a renamed child fails
  // the compare. y() counts from the parent widget's top edge.
  return w ? w->y() : -1000;
}
int Px(int twips) { return modNumeric::TwipsToPixels(twips); }

// Tries a label first and then a text box, so one helper serves both kinds. The fallback text
// makes a wrong name show up plainly in the failure message.
QString Text(const frmAbout& dlg, const char* name) {
  if (auto* l = dlg.findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
  if (auto* t = dlg.findChild<QPlainTextEdit*>(QString::fromLatin1(name))) return t->toPlainText();
  return QStringLiteral("<missing>");
}

// isVisibleTo() tells whether the child would show if the dialog did, so this works on a dialog
// that was never shown; isVisible() would be false for all its children then. The named child must
// exist.
bool Shown(const frmAbout& dlg, const char* name) {
  return dlg.findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(&dlg);
}

// Joined with line feeds and compared as one text, so the order, the count and the spacing before
// each colon all matter.
const QStringList VexaUnknown = {"Software Version: ?",     "Software Checksum: ?", "Software Compile Date: ?",
                                 "Software Compile Time: ?", "Unit Part Number: ?",  "Unit Serial Number: ?",
                                 "Product Type: ?",          "Product ID: ?"};
const QStringList ArvelleUnknown = {"Build revision : ?", "Software memory core revision : ?",
                                    "Software interface core revision : ?"};

}  // namespace

class tst_frmAbout : public QObject {
  Q_OBJECT

 private slots:
  void loadShowsPlainWindow() {
    frmAbout dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("About Tessaline - Norvane Devices, Inc."));
    QCOMPARE(Text(dlg, "lblVersion"), QStringLiteral("Version: 6.3.0"));
    QCOMPARE(Text(dlg, "lblTitle"), QStringLiteral("Tessaline"));
    QCOMPARE(Text(dlg, "lblTitle2"), QStringLiteral("Build Steady... Run Steady"));
    QCOMPARE(Text(dlg, "lblCompany"), QStringLiteral("Norvane Devices, Inc."));
    QCOMPARE(Text(dlg, "lblCopyRightEndYear"), QString::number(QDate::currentDate().year()));
    // Works in 15 twips to the pixel: 5415 stands for a height of exactly 361 pixels, and one
    // pixel more or less would give 5430 or 5400.
    QCOMPARE(dlg.height() * 15, 5415);
    QVERIFY(!Shown(dlg, "fmeArvelleProductInfo"));
    QVERIFY(!Shown(dlg, "fmeVexaProductInfo"));
    QVERIFY(!Shown(dlg, "cmdRefresh"));
    QVERIFY(dlg.isModal());
    // The three frames are standard captioned frames.
    for (const char* name : {"fmeTitle", "fmeVexaProductInfo", "fmeArvelleProductInfo"}) {
      auto* f = dlg.findChild<Panelry*>(QString::fromLatin1(name));
      QVERIFY(f);
      QCOMPARE(f->FrameStyle(), Border::Windows_7);
      QCOMPARE(f->BackColor(), 0x02885400u);
      QCOMPARE(f->ForeColor(), 0x00FFFFFFu);
      QCOMPARE(f->XP7_BorderColor(), 0x0200BC82u);
    }
    QCOMPARE(dlg.findChild<Panelry*>("fmeTitle")->Caption(), QString());
    QCOMPARE(dlg.findChild<Panelry*>("fmeVexaProductInfo")->Caption(), QStringLiteral("Product Information"));
  }

  void layouts_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<bool>("arvelle");
    QTest::addColumn<bool>("vexa");
    QTest::newRow("0 plain") << 0 << 5415 << 120 << false << false;
    QTest::newRow("1 Arvelle") << 1 << 6975 << 1680 << true << false;
    // Against the plain row the window grows by 2625 twips but the title moves down by 2640, so
    // the space under the buttons is one pixel smaller here. For Arvelle both differences are
    // 1560.
    QTest::newRow("2 VEXA") << 2 << 8040 << 2760 << false << true;
    QTest::newRow("3 counts as plain") << 3 << 5415 << 120 << false << false;
    QTest::newRow("-1 counts as plain") << -1 << 5415 << 120 << false << false;
  }
  void layouts() {
    QFETCH(int, layout);
    QFETCH(int, height);
    QFETCH(int, titleTop);
    frmAbout dlg;
    dlg.ArrangeLayout(2);  // from another layout, so every value is really set
    dlg.ArrangeLayout(layout);
    QCOMPARE(dlg.height() * 15, height);
    QCOMPARE(Top(dlg, "fmeTitle"), Px(titleTop));
    QTEST(Shown(dlg, "fmeArvelleProductInfo"), "arvelle");
    QTEST(Shown(dlg, "fmeVexaProductInfo"), "vexa");
    // The chain below the title frame moves with it.
    const int shift = titleTop - 120;
    QCOMPARE(Top(dlg, "lblAuthor"), Px(1935 + shift));
    QCOMPARE(Top(dlg, "picNorvaneLogo"), Px(1935 + shift));
    // 2210 twips is no whole number of pixels (147.33), so the expected value has to take the same
    // rounding as the window, through Px. The shifts of 1560 and 2640 are whole pixels, 104 and
    // 176.
    QCOMPARE(Top(dlg, "lblCopyRight"), Px(2210 + shift));
    QCOMPARE(Top(dlg, "lblCopyRightEndYear"), Px(2210 + shift));
    QCOMPARE(Top(dlg, "lblCompany"), Px(2485 + shift));
    QCOMPARE(Top(dlg, "lblChangeAgreement"), Px(2980 + shift));
    // The 2-pixel separator is centred on its line.
    QCOMPARE(Top(dlg, "lneCloseSeparator"), Px(4305 + shift) - 1);
    QCOMPARE(Top(dlg, "cmdClose"), Px(4425 + shift));
    QCOMPARE(Top(dlg, "cmdRefresh"), Px(4425 + shift));
    // Nothing falls off the bottom of the window.
    QVERIFY(dlg.findChild<QWidget*>("cmdClose")->geometry().bottom() < dlg.height());
  }

  void vexaProductInfoUnknown() {
    frmAbout dlg;
    // Starts from the Arvelle layout, so the checks below also prove that filling one panel hides
    // the other.
    dlg.setArvelleProductInfo(QStringLiteral("x"));
    dlg.VexaProductInfoUnknown();
    QCOMPARE(Text(dlg, "txtVexaProductInfo"), VexaUnknown.join('\n'));
    QVERIFY(!Shown(dlg, "fmeArvelleProductInfo"));
    QVERIFY(Shown(dlg, "fmeVexaProductInfo"));
    QCOMPARE(Top(dlg, "fmeTitle"), Px(2760));
    QCOMPARE(dlg.height() * 15, 8040);
  }

  void vexaProductInfoText() {
    frmAbout dlg;
    dlg.setVexaProductInfo(QStringLiteral("Software Version: 2.10\r\nUnit Serial Number: 1234"));
    // The text box stores lines, not line ends, so the CR LF put in comes back as a single line
    // feed.
    QCOMPARE(Text(dlg, "txtVexaProductInfo"), QStringLiteral("Software Version: 2.10\nUnit Serial Number: 1234"));
    QCOMPARE(dlg.height() * 15, 8040);
  }

  void arvelleProductInfo() {
    frmAbout dlg;
    dlg.setArvelleProductInfo(QStringLiteral("Build revision : 7\r\nSoftware memory core revision : 3\r\n"
                                             "Software interface core revision : 1"));
    QCOMPARE(dlg.height() * 15, 6975);
    QCOMPARE(Top(dlg, "fmeTitle"), Px(1680));
    QVERIFY(Shown(dlg, "fmeArvelleProductInfo"));
    QVERIFY(!Shown(dlg, "fmeVexaProductInfo"));
    dlg.ArvelleProductInfoUnknown();
    QCOMPARE(Text(dlg, "txtArvelleProductInfo"), ArvelleUnknown.join('\n'));
    QCOMPARE(dlg.height() * 15, 6975);
  }

  // The Arvelle station fills its panel from a reply while the window shows.
  void arvellePanelFilledWhileShowing() {
    frmAbout dlg;
    dlg.setShowRefreshButton(true);
    // A zero timer set before exec() fires once exec() runs its event loop, when the window is
    // already showing. The Escape has to stay the last step: it ends exec(), and without it the
    // test would hang.
    QTimer::singleShot(0, &dlg, [&] {
      dlg.setArvelleProductInfo(QStringLiteral("Build revision : 9"));
      QVERIFY(dlg.isVisible());
      QCOMPARE(Text(dlg, "txtArvelleProductInfo"), QStringLiteral("Build revision : 9"));
      QCOMPARE(dlg.height() * 15, 6975);
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    dlg.exec();
    QVERIFY(!dlg.isVisible());
  }

  void refreshRaisesAndChangesNothing() {
    frmAbout dlg;
    dlg.setShowRefreshButton(true);
    dlg.VexaProductInfoUnknown();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy refresh(&dlg, &frmAbout::Refresh);
    const QRect before = dlg.geometry();
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdRefresh"), Qt::LeftButton);
    QCOMPARE(refresh.count(), 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.geometry(), before);
    QCOMPARE(Text(dlg, "txtVexaProductInfo"), VexaUnknown.join('\n'));
    dlg.setShowRefreshButton(false);
    QVERIFY(!Shown(dlg, "cmdRefresh"));
  }

  void enterPressesRefreshOnlyWhileShown_data() {
    QTest::addColumn<bool>("refreshShown");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
  }
  void enterPressesRefreshOnlyWhileShown() {
    QFETCH(bool, refreshShown);
    frmAbout dlg;
    dlg.setShowRefreshButton(refreshShown);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Close holds the focus, yet Return must not press it. With Refresh shown the key raises
    // Refresh once; with it hidden the key does nothing, and the window stays open in both rows.
    dlg.findChild<QPushButton*>("cmdClose")->setFocus();
    QSignalSpy refresh(&dlg, &frmAbout::Refresh);
    QTest::keyClick(&dlg, Qt::Key_Return);
    QCOMPARE(refresh.count(), refreshShown ? 1 : 0);
    QVERIFY(dlg.isVisible());
  }

  void escapeAndCloseEndTheModalShow_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Esc") << 0;
    QTest::newRow("Close button") << 1;
    QTest::newRow("close box") << 2;
  }
  void escapeAndCloseEndTheModalShow() {
    QFETCH(int, how);
    frmAbout dlg;
    dlg.setShowRefreshButton(true);
    QSignalSpy refresh(&dlg, &frmAbout::Refresh);
    QTimer::singleShot(0, &dlg, [&] {
      QVERIFY(dlg.isVisible());
      if (how == 0) QTest::keyClick(&dlg, Qt::Key_Escape);
      if (how == 1) QTest::mouseClick(dlg.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
      // The close box is refused as a close and handled as Close instead.
      if (how == 2) dlg.windowHandle()->close();
    });
    dlg.exec();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(refresh.count(), 0);
    // Still usable for the next showing, as the Arvelle station keeps it.
    dlg.ArvelleProductInfoUnknown();
    QCOMPARE(dlg.height() * 15, 6975);
  }

  void writePictures() {
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    if (out.isEmpty()) QSKIP("TESSALINE_TEST_OUTPUT not set");
    QDir().mkpath(out);
    for (int layout : {0, 1, 2}) {
      frmAbout dlg;
      if (layout == 1) {
        dlg.ArvelleProductInfoUnknown();
        dlg.setShowRefreshButton(true);
      }
      if (layout == 2) dlg.VexaProductInfoUnknown();
      // grab() renders the dialog without showing it. The image height is in device pixels, so the
      // check below holds at a device pixel ratio of 1.
      const QImage img = dlg.grab().toImage();
      QCOMPARE(img.height() * 15, layout == 0 ? 5415 : layout == 1 ? 6975 : 8040);
      QVERIFY(img.save(QDir(out).filePath(QStringLiteral("about_layout%1.png").arg(layout))));
    }
  }
};

// Creates a QApplication, which widgets need, and runs the private slots; the included moc output
// supplies the code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(tst_frmAbout)
#include "tst_frmAbout.moc"
