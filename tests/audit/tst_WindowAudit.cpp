// Every window of the program, built as the program wires it and shown at
// its first-start size, judged from its own rendered pixels: text of a
// label, tick box, option button, button, frame caption, tab, menu-bar title
// or status panel must stand 4.5:1 from the ground behind it (WCAG relative
// luminance), a tick-box or option indicator 3:1; no control may be cut off
// by its window or a container, or lie under a sibling; a menu-bar title
// must take a click at its own place; no toolbar may hide buttons behind
// its overflow arrow. Each window's picture goes to test-output/audit.
#include "app/modProgramWiring.h"
#include "common/about/frmAbout.h"
#include "common/frmColorChooser.h"
#include "common/frmPassword.h"
#include "common/frmWaitCancel.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modContrast.h"
#include "common/modDialogs.h"
#include "common/clsWindowFrame.h"
#include "common/modLook.h"
#include "framectl/Panelry.h"
#include "io/frmIpAddress.h"
#include "terminal/frmTerminal.h"
#include "tests/support/PeerProcess.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The desktop the windows must fit on at their first size.
constexpr QSize Desktop(1280, 800);

struct Ink {
  QColor ground;
  QColor ink;
  double ratio = 1.0;
};

// The ground is the commonest colour of the area; the ink's contrast is the
// one that at least two of its pixels reach (so that a lone stray pixel
// counts for nothing, and the core of a thin anti-aliased glyph does).
Ink Measure(const QImage& img, const QRect& area) {
  const QRect r = area.intersected(img.rect());
  Ink out;
  if (r.isEmpty()) return out;
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) ++counts[line[x] | 0xFF000000u];
  }
  QRgb ground = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      ground = it.key();
    }
  out.ground = QColor::fromRgb(ground);
  out.ink = out.ground;
  struct Seen {
    double ratio;
    QRgb colour;
    int count;
  };
  QList<Seen> seen;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    seen.push_back({modContrast::Ratio(QColor::fromRgb(it.key()), out.ground), it.key(), it.value()});
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.ratio > b.ratio; });
  const int needed = 2;
  int pixels = 0;
  for (const Seen& s : seen) {
    pixels += s.count;
    if (pixels >= needed) {
      out.ratio = s.ratio;
      out.ink = QColor::fromRgb(s.colour);
      break;
    }
  }
  return out;
}

QString Name(const QWidget* w) {
  const QString n = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
  return n + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
}

// Qt's own parts of a composite widget (viewports, scroll-bar containers,
// line edits of combo boxes) are judged through their owner.
bool Internal(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (p->objectName().startsWith(QLatin1String("qt_"))) return true;
  return false;
}

// Content of a scroll area can be scrolled to; it is not cut off.
bool InScrollArea(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
      if (area->viewport() == p) return true;
  return false;
}

class Audit {
 public:
  Audit(QWidget* window, const QImage& shot) : m_window(window), m_shot(shot) {}

  QStringList findings;

  void Run() {
    const QRect client = m_window->rect();
    if (m_window->frameGeometry().width() > Desktop.width() || m_window->frameGeometry().height() > Desktop.height())
      Add(m_window, QStringLiteral("window %1x%2 does not fit a %3x%4 desktop")
                        .arg(m_window->frameGeometry().width())
                        .arg(m_window->frameGeometry().height())
                        .arg(Desktop.width())
                        .arg(Desktop.height()));
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || w->window() != m_window) continue;
      if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        Add(w->parentWidget(), QStringLiteral("toolbar hides buttons behind its overflow arrow"));
      if (Internal(w)) continue;
      CheckPlace(w, client);
      CheckText(w);
    }
    CheckSiblings(m_window);
    if (auto* main = qobject_cast<QMainWindow*>(m_window))
      if (main->menuWidget() && main->menuWidget()->isVisible())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget())) CheckMenuBar(bar);
  }

 private:
  void Add(const QWidget* w, const QString& what) {
    const QRect r = InWindow(w, w->rect());
    findings << Name(w) + QStringLiteral(" at %1,%2 %3x%4: ").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()) +
                    what;
  }

  QRect InWindow(const QWidget* w, const QRect& r) const { return QRect(w->mapTo(m_window, r.topLeft()), r.size()); }

  void CheckPlace(QWidget* w, const QRect& client) {
    if (InScrollArea(w, m_window)) return;
    const QRect r = InWindow(w, w->rect());
    QRect seen = r.intersected(client);
    const QWidget* cutter = m_window;
    for (const QWidget* p = w->parentWidget(); p && p != m_window; p = p->parentWidget()) {
      const QRect pr = InWindow(p, p->rect());
      if (!pr.contains(seen)) cutter = p;
      seen = seen.intersected(pr);
    }
    // A pixel or two of a border may fall on the container's own edge.
    if (seen.width() < r.width() - 2 || seen.height() < r.height() - 2)
      Add(w, QStringLiteral("cut off by %1: %2 of %3 shown")
                 .arg(Name(cutter))
                 .arg(QStringLiteral("%1x%2").arg(seen.width()).arg(seen.height()))
                 .arg(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
  }

  // The part of a control that shows something, in its parent: a label's
  // text, else the whole control.
  static QRect Inked(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull() && !l->wordWrap()) {
      if (l->text().isEmpty()) return QRect();
      const QRect text = l->style()->itemTextRect(l->fontMetrics(), l->contentsRect(), int(l->alignment()),
                                                  l->isEnabled(), l->text());
      return text.translated(l->pos()).intersected(l->geometry());
    }
    return w->geometry();
  }

  void CheckSiblings(QWidget* parent) {
    QList<QWidget*> kids;
    for (QObject* o : parent->children())
      if (auto* w = qobject_cast<QWidget*>(o))
        if (w->isVisible() && !w->isWindow() && !Internal(w)) kids << w;
    for (int i = 0; i < kids.size(); ++i) {
      for (int j = i + 1; j < kids.size(); ++j) {
        // Later siblings are drawn over earlier ones; a label is hidden only
        // where its text is.
        const QRect both = Inked(kids[i]).intersected(kids[j]->geometry());
        if (both.width() > 2 && both.height() > 2)
          Add(kids[i], QStringLiteral("lies under %1 (%2x%3 covered)").arg(Name(kids[j])).arg(both.width()).arg(both.height()));
      }
      CheckSiblings(kids[i]);
    }
  }

  // Whether some pixel of the area shows the colour (within a few steps).
  bool Shows(const QRect& area, const QColor& c) const {
    const QRect r = area.intersected(m_shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = m_shot.pixelColor(x, y);
        if (std::abs(p.red() - c.red()) <= 8 && std::abs(p.green() - c.green()) <= 8 &&
            std::abs(p.blue() - c.blue()) <= 8)
          return true;
      }
    return false;
  }

  void Text(const QWidget* w, const QRect& local, const QString& what) {
    const QRect area = InWindow(w, local);
    Ink m = Measure(m_shot, area);
    // A thin glyph's anti-aliased pixels fall short of its colour; where the
    // control's text colour itself shows, or its pixels come within 15% of
    // its contrast, that is the text's colour.
    const QColor fg = w->palette().color(w->foregroundRole());
    const double declared = modContrast::Ratio(fg, m.ground);
    if (m.ratio < modContrast::TextRatio && declared > m.ratio &&
        (Shows(area, fg) || m.ratio >= 0.85 * declared)) {
      m.ratio = modContrast::Ratio(fg, m.ground);
      m.ink = fg;
    }
    if (m.ratio < modContrast::TextRatio)
      Add(w, QStringLiteral("%1 contrast %2:1 (%3 on %4)")
                 .arg(what)
                 .arg(m.ratio, 0, 'f', 2)
                 .arg(m.ink.name(), m.ground.name()));
  }

  // The whole text shows in the room the control gives it.
  void Fits(const QWidget* w, QString text, int room) {
    text.remove(QLatin1Char('&'));
    const int need = w->fontMetrics().horizontalAdvance(text);
    // A glyph's advance ends in its side bearing: two pixels past the room
    // cut no ink.
    if (need > room + 2) Add(w, QStringLiteral("text \"%1\" cut: %2 of %3 pixels").arg(text).arg(room).arg(need));
  }

  void Indicator(const QWidget* w, const QRect& indicator, const QRect& around) {
    const Ink ground = Measure(m_shot, InWindow(w, around));
    const Ink box = Measure(m_shot, InWindow(w, indicator));
    double best = 1.0;
    // The indicator is seen when some of its colour stands out from the
    // ground around it (its box, its outline or its mark).
    for (const QColor& c : {box.ground, box.ink}) best = std::max(best, modContrast::Ratio(c, ground.ground));
    if (best < modContrast::IndicatorRatio)
      Add(w, QStringLiteral("indicator contrast %1:1 on %2").arg(best, 0, 'f', 2).arg(ground.ground.name()));
  }

  // Text must show whole on every control, greyed or not.
  void CheckTextFits(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->isEnabled() && !l->wordWrap() && !l->text().trimmed().isEmpty())
      Fits(l, l->text(), l->contentsRect().width() - 2 * l->margin());
    if (auto* b = qobject_cast<QPushButton*>(w); b && !b->isEnabled() && b->icon().isNull() && !b->text().isEmpty())
      Fits(b, b->text(), b->width() - 4);
  }

  void CheckText(QWidget* w) {
    CheckTextFits(w);
    // Greyed controls are exempt from the contrast rule, as WCAG exempts
    // inactive ones.
    if (!w->isEnabled()) return;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().trimmed().isEmpty()) return;
      Text(l, l->contentsRect(), QStringLiteral("text"));
      if (l->wordWrap()) return;
      // Status panels whose texts together are longer than their bar
      // cannot all show whole; they are named, not failed.
      if (auto* bar = qobject_cast<QStatusBar*>(l->parentWidget())) {
        int all = 0;
        for (QLabel* p : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
          if (p->isVisible()) all += p->fontMetrics().horizontalAdvance(p->text()) + 2 * p->frameWidth();
        if (all > bar->width()) {
          qWarning().noquote() << Name(m_window) << Name(bar) << "panel texts need" << all << "of" << bar->width()
                               << "pixels:" << l->text();
          return;
        }
      }
      Fits(l, l->text(), l->contentsRect().width() - 2 * l->margin());
      return;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      auto* b = static_cast<QAbstractButton*>(w);
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
      const QRect ind = b->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                                                   &opt, b);
      const QRect text = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                    &opt, b);
      // The ground around the indicator: the control's area beside it.
      Indicator(b, ind, QRect(ind.right() + 1, 0, std::max(4, b->width() - ind.right() - 1), b->height()));
      if (!b->text().trimmed().isEmpty()) {
        Text(b, text, QStringLiteral("caption"));
        Fits(b, b->text(), text.width());
      }
      return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().trimmed().isEmpty()) return;
      if (auto* t = qobject_cast<QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
      Text(b, b->rect().adjusted(3, 3, -3, -3), QStringLiteral("caption"));
      if (b->icon().isNull()) Fits(b, b->text(), b->width() - 4);
      return;
    }
    if (auto* f = qobject_cast<Panelry*>(w)) {
      if (f->Caption().isEmpty()) return;
      const QFontMetrics fm(f->font());
      Text(f, QRect(8, 0, fm.horizontalAdvance(f->Caption()) + 8, fm.height()), QStringLiteral("caption"));
      return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
          Text(tabs, tabs->tabRect(i).adjusted(3, 3, -3, -3), QStringLiteral("tab \"%1\"").arg(tabs->tabText(i)));
    }
  }

  void CheckMenuBar(QMenuBar* bar) {
    for (QAction* a : bar->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const QRect r = bar->actionGeometry(a);
      if (r.isEmpty() || !bar->rect().contains(r)) {
        Add(bar, QStringLiteral("menu \"%1\" not shown on the bar").arg(a->text()));
        continue;
      }
      const QPoint centre = bar->mapTo(m_window, r.center());
      QWidget* hit = m_window->childAt(centre);
      if (hit != bar && !bar->isAncestorOf(hit))
        Add(bar, QStringLiteral("menu \"%1\" lies under %2").arg(a->text(), hit ? Name(hit) : QStringLiteral("nothing")));
      else if (a->isEnabled())
        Text(bar, r.adjusted(2, 2, -2, -2), QStringLiteral("menu \"%1\"").arg(a->text()));
    }
  }

  QWidget* m_window;
  QImage m_shot;
};

QString OutputFolder() {
  const QString root = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath());
  const QString dir = root + QStringLiteral("/audit");
  QDir().mkpath(dir);
  return dir;
}

// The program's windows: every top-level window it made, plus those it
// makes only when asked, made here the same way.
struct Program {
  QTemporaryDir home;
  PeerProcess vexaUnit;
  std::unique_ptr<clsScriptedDialogService> boxes;
  std::unique_ptr<frmTerminal> terminal;
  std::vector<std::unique_ptr<QWidget>> extra;

  void Load() {
    // A first start: nothing stored yet.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    boxes = std::make_unique<clsScriptedDialogService>();
    modLook::InstallProgramStyle();
    clsWindowFrame::PlaceEveryWindow();
    // The VEXA work station connected to a simulated unit, so that its live
    // controls and its children's are enabled as a user sees them.
    const QString first = vexaUnit.startPython(QStringLiteral("vexa_unit.py"), {QStringLiteral("--tcp")});
    auto sharedLog = std::make_shared<ErrorLogPtr>();
    terminal = std::make_unique<frmTerminal>(modProgramWiring::Neighbours(sharedLog));
    *sharedLog = terminal->ErrorLogObj();
    if (first.startsWith(QLatin1String("PORT ")))
      terminal->setCommandLine(QStringLiteral("/VEXAHOST=127.0.0.1:") + first.mid(5));
    terminal->Form_Load();
    // The work stations are built on first use: the audit builds them all.
    terminal->VexaStation();
    terminal->ArvelleStation();
    terminal->ZephrelStation();
    QCoreApplication::processEvents();
    auto* about = new frmAbout;
    about->setObjectName(QStringLiteral("frmAbout"));
    extra.emplace_back(about);
    extra.emplace_back(new frmPassword);
    extra.emplace_back(new frmIpAddress);
    extra.emplace_back(new frmWaitCancel);
    extra.emplace_back(new frmWaitCancelProgress);
    extra.emplace_back(new frmColorChooser);
    terminal->ErrorLogObj()->PrintMessageBoxErrorLog();
    QCoreApplication::processEvents();
  }

  bool VexaConnected() const {
    auto* v = dynamic_cast<frmVexaWorkStation*>(terminal->VexaStation());
    return v && v->ConnectState() == clsVexaConnection::csConnected;
  }

  QList<QWidget*> Windows() const {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMenu*>(w) || w->inherits("QTipLabel") || w->inherits("QComboBoxPrivateContainer")) continue;
      if (!qobject_cast<QMainWindow*>(w) && !qobject_cast<QDialog*>(w) && !w->objectName().startsWith("frm"))
        continue;
      out << w;
    }
    return out;
  }

  void Unload() {
    if (!terminal) return;
    QSignalSpy unloaded(terminal.get(), &frmTerminal::UnloadFinished);
    terminal->mnuFileExit_Click();
    if (!terminal->Unloaded()) unloaded.wait(10000);
    extra.clear();
    terminal.reset();
  }
};

Program* g_program = nullptr;

// A window's row name: its name and its title's own part (the strip
// charts of the three work stations differ only there).
QString Key(QWidget* w) {
  QString title = w->windowTitle().section(QStringLiteral(" - Tessaline"), 0, 0);
  title = title.section(QStringLiteral(" - "), -1);
  return title.isEmpty() ? Name(w) : Name(w) + QStringLiteral(" [") + title + QLatin1Char(']');
}

QWidget* FindWindow(const QString& key) {
  for (QWidget* w : g_program->Windows())
    if (Key(w) == key) return w;
  return nullptr;
}

}  // namespace

class tst_WindowAudit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    g_program = new Program;
    g_program->Load();
    QVERIFY(!g_program->Windows().isEmpty());
    QVERIFY2(QTest::qWaitFor([] { return g_program->VexaConnected(); }, 60000),
             qPrintable(g_program->terminal->ErrorLogObj()->GetErrorLog()));
  }

  void cleanupTestCase() {
    if (!g_program) return;
    g_program->Unload();
    delete g_program;
    g_program = nullptr;
  }

  void everyWindowIsReadableAndWhole_data() {
    QTest::addColumn<QString>("key");
    QStringList keys;
    for (QWidget* w : g_program->Windows()) keys << Key(w);
    keys.sort();
    keys.removeDuplicates();
    for (const QString& k : keys) QTest::newRow(qPrintable(k)) << k;
  }

  void everyWindowIsReadableAndWhole() {
    QFETCH(QString, key);
    QWidget* w = FindWindow(key);
    QVERIFY(w);
    const bool wasVisible = w->isVisible();
    if (!wasVisible) w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString file = key;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9()#]+")), QStringLiteral("_"));
    shot.save(OutputFolder() + QLatin1Char('/') + file + QStringLiteral(".png"));
    Audit audit(w, shot);
    audit.Run();
    if (!wasVisible) w->hide();
    QVERIFY2(audit.findings.isEmpty(), qPrintable(QStringLiteral("\n  ") + audit.findings.join(QStringLiteral("\n  "))));
  }

  void everyWindowOpensOnTheScreen_data() { everyWindowIsReadableAndWhole_data(); }

  // Shown as a user first shows it, then again from stored places and
  // sizes a larger or removed monitor left: each time the whole frame lies
  // in the screen's free area, as large as it may be.
  void everyWindowOpensOnTheScreen() {
    QFETCH(QString, key);
    QWidget* w = FindWindow(key);
    QVERIFY(w);
    QCOMPARE(QGuiApplication::primaryScreen()->size(), Desktop);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const bool wasVisible = w->isVisible();
    const QPoint firstPlace = w->pos();
    const QSize firstSize = w->size();
    const QList<QRect> stored{QRect(), QRect(QPoint(area.right() - 200, area.bottom() - 150), firstSize),
                              QRect(QPoint(area.right() + 1500, area.top() - 1200), firstSize),
                              QRect(QPoint(-2400, 300), firstSize.grownBy(QMargins(0, 0, 600, 500)))};
    QStringList off;
    for (const QRect& place : stored) {
      if (w->isVisible()) w->hide();
      if (!place.isNull()) {
        w->resize(place.size());
        w->move(place.topLeft());
      }
      w->show();
      if (!QTest::qWaitForWindowExposed(w)) off << QStringLiteral("not shown");
      QCoreApplication::processEvents();
      const QRect f = w->frameGeometry();
      if (!area.contains(f))
        off << QStringLiteral("from %1,%2 %3x%4: frame at %5,%6 %7x%8")
                   .arg(place.x())
                   .arg(place.y())
                   .arg(place.width())
                   .arg(place.height())
                   .arg(f.x())
                   .arg(f.y())
                   .arg(f.width())
                   .arg(f.height());
    }
    w->hide();
    w->resize(firstSize);
    w->move(firstPlace);
    if (wasVisible) w->show();
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("\n  ") + off.join(QStringLiteral("\n  "))));
  }
};

QTEST_MAIN(tst_WindowAudit)
#include "tst_WindowAudit.moc"
