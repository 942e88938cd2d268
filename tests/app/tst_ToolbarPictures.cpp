// Every window's toolbar, as the window builds it: each button shows a
// picture of the icon theme (or of our own), no two buttons of one toolbar
// look alike, and a disabled button is drawn in the disabled look. Under
// Xvfb each toolbar is kept as a screenshot in the test output folder.
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleWorkStation.h"
#include "commands/clsCommandSurface.h"
#include "charts/widgets/frmScatterPlot.h"
#include "charts/widgets/frmStripChart.h"
#include "common/modToolbarPictures.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"
#include "pulsesmith/widgets/frmSmithChartMulti.h"
#include "pyrance/widgets/frmPyranceWorkStation.h"
#include "scope/frmScopePlot.h"
#include "terminal/clsTerminalUi.h"
#include "terminal/frmTerminal.h"
#include "vexastation/frmVexaWorkStation.h"
#include "zephrel/frmZephrelWorkStation.h"

#include <QAction>
#include <QDir>
#include <QPainter>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// A window made for the test, kept alive by owner, and its toolbar.
struct Opened {
  std::shared_ptr<void> owner;
  QToolBar* bar = nullptr;
};

template <typename W>
Opened Surface() {
  auto w = std::make_shared<W>();
  return {w, w->Commands().ToolBar()};
}

Opened Terminal() {
  auto t = std::make_shared<frmTerminal>(clsTerminalNeighbours{});
  return {t, t->Ui()->Toolbar()};
}

Opened VexaStation() {
  auto s = std::make_shared<frmVexaWorkStation>(clsVexaStationChildren{});
  return {s, s->Commands()->ToolBar()};
}

Opened ArvelleStation() {
  std::shared_ptr<frmArvelleWorkStation> s(new frmArvelleWorkStation, [](frmArvelleWorkStation* p) {
    p->Unload();
    delete p;
  });
  s->Load();
  return {s, s->StationWindow()->Commands().ToolBar()};
}

struct WindowRow {
  const char* name;
  Opened (*open)();
  int buttons;  // command buttons, separators not counted
};

const WindowRow kWindows[] = {
    {"terminal", &Terminal, 22},
    {"vexa-work-station", &VexaStation, 22},
    {"rf-work-station", &Surface<frmPyranceWorkStation>, 22},
    {"arvelle-work-station", &ArvelleStation, 15},
    {"zephrel-work-station", &Surface<frmZephrelWorkStation>, 10},
    {"strip-chart", &Surface<frmStripChart>, 17},
    {"scatter-plot", &Surface<frmScatterPlot>, 13},
    {"pulse-edge-plot", &Surface<frmPulseEdgePlot>, 13},
    {"smith-chart", &Surface<frmSmithChartMulti>, 15},
    {"scope", &Surface<frmScopePlot>, 11},
};

QList<QAction*> Buttons(QToolBar* bar) {
  QList<QAction*> out;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) out << a;
  return out;
}

QString KeyOf(const QAction* a) { return a->objectName(); }

QImage Drawn(const QAction* a, const QSize& size, QIcon::Mode mode) {
  return a->icon().pixmap(size, 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How far the picture stands out from the toolbar's background: the sum
// over its pixels of opacity times the grey distance to the background.
double Contrast(const QImage& image, const QColor& background) {
  const int ground = qGray(background.rgb());
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      sum += qAlpha(p) / 255.0 * std::abs(qGray(p) - ground);
    }
  return sum;
}

double Opacity(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
  return sum;
}

int Inked(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 64) ++n;
  return n;
}

}  // namespace

class tst_ToolbarPictures : public QObject {
  Q_OBJECT

  static void Rows() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kWindows)); ++i) QTest::newRow(kWindows[i].name) << i;
  }

 private slots:
  void everyButtonHasAThemedPictureOfItsOwn_data() { Rows(); }
  void everyButtonHasAThemedPictureOfItsOwn() {
    QFETCH(int, row);
    const Opened w = kWindows[row].open();
    QVERIFY(w.bar);
    const QList<QAction*> buttons = Buttons(w.bar);
    QCOMPARE(buttons.size(), kWindows[row].buttons);
    const QSize size = w.bar->iconSize();
    QList<QImage> drawn;
    for (QAction* a : buttons) {
      QVERIFY2(!a->icon().isNull(), qPrintable(KeyOf(a)));
      QVERIFY2(modToolbarPictures::HasPicture(KeyOf(a)), qPrintable(KeyOf(a) + " has no picture of the theme"));
      const QImage image = Drawn(a, size, QIcon::Normal);
      QCOMPARE(image.size(), size);
      // Not an empty square: even the thinnest picture ("list-add") inks
      // more, at whatever size the toolbar fits its pictures to.
      QVERIFY2(Inked(image) >= 24 * size.width() * size.height() / (24 * 24), qPrintable(KeyOf(a)));
      drawn << image;
    }
    for (int i = 0; i < drawn.size(); ++i)
      for (int j = i + 1; j < drawn.size(); ++j)
        QVERIFY2(drawn[i] != drawn[j],
                 qPrintable(KeyOf(buttons[i]) + " and " + KeyOf(buttons[j]) + " show the same picture"));
  }

  // The pictures are drawn for a light ground; on the windows' dark blue
  // they could not be read.
  void picturesStandOutFromTheToolbar_data() { Rows(); }
  void picturesStandOutFromTheToolbar() {
    QFETCH(int, row);
    const Opened w = kWindows[row].open();
    const QColor ground = w.bar->palette().color(w.bar->backgroundRole());
    QVERIFY(w.bar->autoFillBackground());
    for (QAction* a : Buttons(w.bar)) {
      const QImage normal = Drawn(a, w.bar->iconSize(), QIcon::Normal);
      const double mean = Contrast(normal, ground) / Opacity(normal);
      QVERIFY2(mean >= 60, qPrintable(QStringLiteral("%1: %2 grey steps from the ground").arg(KeyOf(a)).arg(mean)));
    }
  }

  void disabledButtonsAreDrawnDisabled_data() { Rows(); }
  void disabledButtonsAreDrawnDisabled() {
    QFETCH(int, row);
    const Opened w = kWindows[row].open();
    const QColor ground = w.bar->palette().color(w.bar->backgroundRole());
    for (QAction* a : Buttons(w.bar)) {
      const QImage normal = Drawn(a, w.bar->iconSize(), QIcon::Normal);
      const QImage disabled = Drawn(a, w.bar->iconSize(), QIcon::Disabled);
      QVERIFY2(disabled != normal, qPrintable(KeyOf(a)));
      QVERIFY2(Contrast(disabled, ground) < 0.8 * Contrast(normal, ground), qPrintable(KeyOf(a)));
    }
  }

  // The toolbar as the window shows it at its first size, and every
  // picture of it, normal and disabled, in one strip (owner-hidden
  // buttons too).
  void screenshotsOfEveryToolbar_data() { Rows(); }
  void screenshotsOfEveryToolbar() {
    QFETCH(int, row);
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    if (out.isEmpty()) QSKIP("no test output folder");
    QVERIFY(QDir().mkpath(out));
    const Opened w = kWindows[row].open();
    QWidget* top = w.bar->window();
    top->show();
    QVERIFY(QTest::qWaitForWindowExposed(top));
    const QString name = QLatin1String(kWindows[row].name);
    QVERIFY(w.bar->grab().save(out + "/toolbar_" + name + ".png"));

    const QList<QAction*> buttons = Buttons(w.bar);
    const int cell = 32;
    QImage strip(cell * int(buttons.size()), 2 * cell, QImage::Format_ARGB32);
    strip.fill(w.bar->palette().color(QPalette::Window));
    QPainter p(&strip);
    for (int i = 0; i < buttons.size(); ++i) {
      p.drawImage(i * cell + 4, 4, Drawn(buttons[i], QSize(24, 24), QIcon::Normal));
      p.drawImage(i * cell + 4, cell + 4, Drawn(buttons[i], QSize(24, 24), QIcon::Disabled));
    }
    p.end();
    QVERIFY(strip.save(out + "/toolbar_" + name + "_pictures.png"));
    top->hide();
  }
};

QTEST_MAIN(tst_ToolbarPictures)
#include "tst_ToolbarPictures.moc"
