/*
 * Checks the colour dialog from four sides: the fixed swatch table, colours set from code, moves
 * by key and mouse, and the ways out of a modal showing. Two positions matter throughout.
 * SelectedIndex follows the keys and clicks, while CommittedIndex stays behind until OK, and Color
 * goes back with the selection on a cancel. The Apply signal marks a committed change, so most
 * cases count it with a spy created at the point from which signals should count.
 */
#include "common/frmColorChooser.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <set>

class tst_frmColorChooser : public QObject {
  Q_OBJECT
 private slots:
  void table() {
    // The set drops duplicates, so reaching 48 takes that many different colours; two swatches
    // sharing one would leave it short.
    std::set<uint32_t> all;
    for (int i = 0; i < frmColorChooser::SwatchCount; ++i) all.insert(frmColorChooser::SwatchColor(i));
    QCOMPARE(int(all.size()), 48);
    QCOMPARE(frmColorChooser::SwatchColor(0), 0x00FFFFFFu);
    QCOMPARE(frmColorChooser::SwatchColor(19), 0x0000FFFFu);  // yellow
    // Rows hold eight swatches, so row 2, column 6 is 2 * 8 + 6 = 22. Red sits in the low byte and
    // blue in the third, which makes 0x00FF0000 pure blue.
    QCOMPARE(frmColorChooser::SwatchColor(22), 0x00FF0000u);  // row 2, column 6
    QCOMPARE(frmColorChooser::SwatchColor(40), 0x00000000u);  // black
    QCOMPARE(frmColorChooser::SwatchColor(47), 0x00400040u);
  }

  void loadAndColorWrites() {
    frmColorChooser c;
    QCOMPARE(c.windowTitle(), QStringLiteral("Colors - Tessaline - Norvane Devices, Inc."));
    QSignalSpy apply(&c, &frmColorChooser::Apply);
    c.Load();
    // Load raises Apply once by itself, so the counts below start from one, not zero.
    QCOMPARE(apply.count(), 1);
    QCOMPARE(c.Color(), 0x00FFFFFFu);
    c.setColor(0x00FF0000);
    QCOMPARE(apply.count(), 2);
    QCOMPARE(c.SelectedIndex(), 22);
    QCOMPARE(c.Color(), 0x00FF0000u);
    c.setColor(0x00FF0000);  // the same colour again
    QCOMPARE(apply.count(), 2);
    c.setColor(0x00123456);  // no swatch has it
    QCOMPARE(apply.count(), 2);
    QCOMPARE(c.Color(), 0x00FF0000u);
    QCOMPARE(c.SelectedIndex(), 22);
    c.setColor(0x02FF0000);  // the program-colour flag is a different value
    QCOMPARE(c.Color(), 0x00FF0000u);
  }

  // Left and Right treat the table as one ring of 48, while Up and Down move by eight and wrap in
  // the same column: 3 - 8 = -5 becomes 43, and 47 + 8 = 55 becomes 7. Space acts as Right.
  void keys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("up from top row") << 3 << int(Qt::Key_Up) << 43;
    QTest::newRow("down from bottom row") << 43 << int(Qt::Key_Down) << 3;
    QTest::newRow("left from 0") << 0 << int(Qt::Key_Left) << 47;
    QTest::newRow("right from 47") << 47 << int(Qt::Key_Right) << 0;
    QTest::newRow("space from 47") << 47 << int(Qt::Key_Space) << 0;
    QTest::newRow("left end of a row") << 8 << int(Qt::Key_Left) << 7;
    QTest::newRow("right end of a row") << 7 << int(Qt::Key_Right) << 8;
    QTest::newRow("up inside") << 20 << int(Qt::Key_Up) << 12;
    QTest::newRow("down inside") << 20 << int(Qt::Key_Down) << 28;
    QTest::newRow("up corner 0") << 0 << int(Qt::Key_Up) << 40;
    QTest::newRow("down corner 47") << 47 << int(Qt::Key_Down) << 7;
  }

  void keys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    frmColorChooser c;
    c.Load();
    c.setColor(frmColorChooser::SwatchColor(from));
    c.show();
    // Created after Load and setColor, so the Apply signals of the setup stay out of the count.
    QSignalSpy apply(&c, &frmColorChooser::Apply);
    QTest::keyClick(&c, Qt::Key(key));
    QCOMPARE(c.SelectedIndex(), to);
    QCOMPARE(c.CommittedIndex(), from);
    QCOMPARE(apply.count(), 0);
    // With a modifier held the key does nothing.
    for (auto mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
      // The selection already stands on the target, so a key that still worked would move it off
      // again.
      QTest::keyClick(&c, Qt::Key(key), mod);
      QCOMPARE(c.SelectedIndex(), to);
    }
  }

  void keysReachTheWindowFromTheButtons() {
    frmColorChooser c;
    c.Load();
    c.show();
    auto* ok = c.findChildren<QPushButton*>().first();
    // The key goes to a button, which by Qt's default would use an arrow to move the focus.
    QTest::keyClick(ok, Qt::Key_Right);
    QCOMPARE(c.SelectedIndex(), 1);
  }

  void cancelRestoresOkCommits() {
    frmColorChooser c;
    c.Load();
    QSignalSpy apply(&c, &frmColorChooser::Apply);
    auto showAnd = [&](auto act) {
      // exec blocks, so the keys must be queued first and run inside its event loop. Ten steps
      // reach 10 only from 0, hence each round but the last has to end in a cancel.
      QTimer::singleShot(0, &c, [&] {
        for (int i = 0; i < 10; ++i) QTest::keyClick(&c, Qt::Key_Right);
        QCOMPARE(c.SelectedIndex(), 10);
        act();
      });
      c.exec();
      QVERIFY(!c.isVisible());
    };
    showAnd([&] { QTest::keyClick(&c, Qt::Key_Escape); });
    QCOMPARE(c.SelectedIndex(), 0);
    QCOMPARE(c.Color(), 0x00FFFFFFu);
    showAnd([&] { c.close(); });  // the close box acts as Cancel
    QCOMPARE(c.SelectedIndex(), 0);
    QCOMPARE(apply.count(), 0);
    showAnd([&] { QTest::keyClick(&c, Qt::Key_Return); });
    QCOMPARE(apply.count(), 1);
    QCOMPARE(c.Color(), frmColorChooser::SwatchColor(10));
    // OK with nothing changed raises nothing.
    QTimer::singleShot(0, &c, [&] { c.cmdOK_Click(); });
    // Swatch 10 is both selected and committed here, so this OK has no change to report.
    c.exec();
    QCOMPARE(apply.count(), 1);
  }

  void clickSelects() {
    frmColorChooser c;
    c.Load();
    c.show();
    // Twips become pixels at 15 to one: (200 + 2400 + 100) / 15 = 180 and (560 + 1440 + 100) / 15
    // = 140. The extra 100 moves the point inside the swatch at column 5, row 3, which is index 3
    // * 8 + 5 = 29.
    QWidget* target = c.childAt((200 + 480 * 5 + 100) / 15, (560 + 480 * 3 + 100) / 15);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(c.SelectedIndex(), 29);
    QCOMPARE(c.CommittedIndex(), 0);
  }
};

QTEST_MAIN(tst_frmColorChooser)
#include "tst_frmColorChooser.moc"
