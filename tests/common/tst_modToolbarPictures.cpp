/*
 * Checks that toolbar keys lead to real pictures, and that a key or theme without one still gives
 * a usable button. The table tests run over modToolbarPictures::Table() itself, so a new row is
 * covered without a change here. Icons are compared as rendered pixels, and missing pictures are
 * found through warnings and the error log. The theme search paths and the log object are set
 * through modToolbarPictures and outlast a call, so tests that change them put them back or clear
 * them.
 */
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "common/modToolbarPictures.h"

#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Renders at a pixel ratio of 1 and in one fixed format, so that two images compare equal by their
// pixels whatever the screen's scale.
QImage Drawn(const QIcon& icon, int side = 24) {
  return icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The theme's folders are swapped for an empty one while it lives, as on
// a machine without the icon theme.
struct NoTheme {
  QTemporaryDir empty;
  // Filled before the constructor body swaps the paths, so it holds the earlier ones. The
  // destructor puts them back even when a failed check leaves the test early.
  QStringList saved = modToolbarPictures::ThemeSearchPaths();
  NoTheme() { modToolbarPictures::SetThemeSearchPaths({empty.path()}); }
  ~NoTheme() { modToolbarPictures::SetThemeSearchPaths(saved); }
};

int Notes(const clsErrorLog& log) { return int(log.GetErrorLog().count(QStringLiteral("modToolbarPictures: "))); }

}  // namespace

class tst_modToolbarPictures : public QObject {
  Q_OBJECT
 private slots:
  void eachKeyHasOneRow() {
    QSet<QString> keys;
    for (const auto& p : modToolbarPictures::Table()) {
      const QString key = QLatin1String(p.Key);
      QVERIFY2(!keys.contains(key), qPrintable(key));
      keys.insert(key);
      QVERIFY2(*p.Mark, qPrintable(key));
    }
  }

  // A misspelt theme name or a missing SVG of our own shows here, not as a
  // tile on some toolbar.
  void everyPictureOfTheTableDraws_data() {
    QTest::addColumn<QString>("key");
    for (const auto& p : modToolbarPictures::Table()) QTest::newRow(p.Key) << QString::fromLatin1(p.Key);
  }
  void everyPictureOfTheTableDraws() {
    QFETCH(QString, key);
    const auto* p = modToolbarPictures::Find(key);
    QVERIFY(p);
    QVERIFY2(!modToolbarPictures::Named(QLatin1String(p->Icon)).isNull(), p->Icon);
    // An empty Badge stands for no badge and is not looked up.
    if (*p->Badge) QVERIFY2(!modToolbarPictures::Named(QLatin1String(p->Badge)).isNull(), p->Badge);
    QVERIFY(modToolbarPictures::HasPicture(key));
    const QImage button = Drawn(modToolbarPictures::ButtonIcon(key));
    const QImage base = Drawn(modToolbarPictures::Named(QLatin1String(p->Icon)));
    // A badge changes the picture; without one the button is the picture.
    QCOMPARE(button == base, !*p->Badge);
  }

  void unknownKeyGetsATile() {
    QVERIFY(!modToolbarPictures::Find(QStringLiteral("nosuchkey")));
    // Must come before the call that warns; the test also fails if the warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "modToolbarPictures: ButtonIcon - no picture for the key \"nosuchkey\"");
    QVERIFY(!modToolbarPictures::ButtonIcon(QStringLiteral("nosuchkey")).isNull());
    QVERIFY(!modToolbarPictures::HasPicture(QStringLiteral("nosuchkey")));
  }

  void withoutTheThemeButtonsShowTilesAndTheLogSaysSoOnce() {
    auto log = std::make_shared<clsErrorLog>();
    modToolbarPictures::SetErrorLogObj(log);
    {
      NoTheme none;
      // One warning is announced for the two ButtonIcon calls below; the count of 1 in the log
      // checks that the second adds no note.
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("icon theme \"breeze\""));
      const QImage open = Drawn(modToolbarPictures::ButtonIcon(QStringLiteral("vexaportopen")));
      const QImage close = Drawn(modToolbarPictures::ButtonIcon(QStringLiteral("vexaportclose")));
      QVERIFY(!open.isNull());
      QVERIFY(open != close);
      QVERIFY(!modToolbarPictures::HasPicture(QStringLiteral("portopen")));
      QCOMPARE(Notes(*log), 1);
      QVERIFY(log->GetErrorLog().contains(none.empty.path()));
      // Our own pictures need no theme.
      QVERIFY(modToolbarPictures::HasPicture(QStringLiteral("showvexaworkstation")));
    }
    // The same key had no picture inside the block, so the lack of one must not be remembered once
    // the paths are back.
    QVERIFY(modToolbarPictures::HasPicture(QStringLiteral("portopen")));
    QCOMPARE(Notes(*log), 1);
    modToolbarPictures::SetErrorLogObj(nullptr);
  }

  // The terminal builds its toolbar before its debug log exists.
  void theNoteWaitsForTheLog() {
    modToolbarPictures::SetErrorLogObj(nullptr);
    NoTheme none;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("icon theme \"breeze\""));
    // The icon is dropped; the call is made for its note, which has no log to go to yet and must
    // reach the first one set.
    modToolbarPictures::ButtonIcon(QStringLiteral("portclose"));
    auto log = std::make_shared<clsErrorLog>();
    modToolbarPictures::SetErrorLogObj(log);
    QCOMPARE(Notes(*log), 1);
    modToolbarPictures::SetErrorLogObj(std::make_shared<clsErrorLog>());
    QCOMPARE(Notes(*log), 1);
    modToolbarPictures::SetErrorLogObj(nullptr);
  }

  void windowIconsOfTheTerminalAndTheStations_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("key");
    QTest::newRow("terminal") << "APPICON" << "showterminal";
    QTest::newRow("vexa") << "TS_VEXA" << "showvexaworkstation";
    QTest::newRow("rf") << "TS_PYRANCE" << "showpyranceworkstation";
    QTest::newRow("arvelle") << "TS_ARVELLE" << "showarvelleworkstation";
    QTest::newRow("zephrel") << "TS_ZEPHREL" << "showzephrelworkstation";
  }
  void windowIconsOfTheTerminalAndTheStations() {
    QFETCH(QString, resource);
    QFETCH(QString, key);
    QWidget w;
    modMain::SetWindowIcon(&w, resource, true, true, false);
    QCOMPARE(w.windowIcon().availableSizes().size(), 2);
    // The window shows its toolbar button's picture.
    QCOMPARE(Drawn(w.windowIcon(), 32), Drawn(modToolbarPictures::ButtonIcon(key), 32));
  }

  void otherWindowsKeepTheirImages() {
    // These names give a null icon, not a tile as ButtonIcon does for an unknown key.
    QVERIFY(modToolbarPictures::WindowIcon(QStringLiteral("TS_DEBUG")).isNull());
    QVERIFY(modToolbarPictures::WindowIcon(QStringLiteral("NO_SUCH_ICON")).isNull());
  }
};

// The full main is needed here, as the tests use QWidget and QPixmap.
QTEST_MAIN(tst_modToolbarPictures)
#include "tst_modToolbarPictures.moc"
