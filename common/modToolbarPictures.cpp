#include "common/modToolbarPictures.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace modToolbarPictures {
namespace {

// Own pictures, with these names, live in the resources as SVGs.
const QString kOwnPrefix = QStringLiteral("tessaline-");
// The sizes a composed picture is drawn at: the toolbars (16, 22, 24),
// title bars and task bars (32, 48).
const int kSizes[] = {16, 22, 24, 32, 48};

const char* const kPort = "network-connect";
const char* const kUnport = "network-disconnect";
const char* const kPortSettings = "preferences-system-network-ethernet";
const char* const kTerminal = "utilities-terminal";
const char* const kVexa = "tessaline-vexa";
const char* const kZephrel = "tessaline-zephrel";
const char* const kSaveAs = "document-save-as";
const char* const kSaveAll = "document-save-all";
const char* const kOpen = "document-open";
const char* const kStrip = "office-chart-line";
const char* const kScatter = "office-chart-scatter";
const char* const kPulseEdge = "labplot-xy-fourier-transform-curve";
const char* const kSmith = "tessaline-smithchart";
const char* const kScope = "view-media-visualization";

const QList<Picture> kTable{
    // The terminal and the work stations.
    {"showterminal", kTerminal, "", "Tm"},
    {"terminal", kTerminal, "", "Tm"},
    {"showarvelleworkstation", "tessaline-arvelle", "", "Ar"},
    {"arvelleworkstation", "tessaline-arvelle", "", "Ar"},
    {"showpyranceworkstation", "tessaline-pyrance", "", "RF"},
    {"pyranceworkstation", "tessaline-pyrance", "", "RF"},
    {"showvexaworkstation", kVexa, "", "Vx"},
    {"vexaworkstation", kVexa, "", "Vx"},
    {"showzephrelworkstation", kZephrel, "", "Ze"},
    {"zephrelworkstation", kZephrel, "", "Ze"},
    // Ports: the window's own port plain, a named port with its badge.
    {"portopen", kPort, "", "P+"},
    {"portclose", kUnport, "", "P-"},
    {"portsettings", kPortSettings, "", "P?"},
    {"terminalportopen", kPort, kTerminal, "T+"},
    {"terminalportclose", kUnport, kTerminal, "T-"},
    {"terminalportsettings", kPortSettings, kTerminal, "T?"},
    {"vexaportopen", kPort, kVexa, "V+"},
    {"vexaportclose", kUnport, kVexa, "V-"},
    {"vexaportsettings", kPortSettings, kVexa, "V?"},
    {"zephrelportopen", kPort, kZephrel, "Z+"},
    {"zephrelportclose", kUnport, kZephrel, "Z-"},
    {"terminalportclear", "edit-clear-all", "", "Clr"},
    {"options", "configure", "", "Opt"},
    {"terminaloptions", "configure", "", "Opt"},
    // Logging.
    {"startlogging", "media-record", "", "L+"},
    {"terminalstartlogging", "media-record", "", "L+"},
    {"stoplogging", "media-playback-stop", "", "L-"},
    {"terminalstoplogging", "media-playback-stop", "", "L-"},
    {"datalogging", "x-office-spreadsheet", "", "DL"},
    {"dataloggingoptions", "document-properties", "", "LO"},
    {"dataloggingsettings", "document-properties", "", "LO"},
    // The charts and the scope, shown and saved from a work station.
    {"stripchart", kStrip, "", "SC"},
    {"stripchartsaveas", kSaveAs, kStrip, "SS"},
    {"scatterplot", kScatter, "", "XY"},
    {"scatterplotsaveas", kSaveAs, kScatter, "XS"},
    {"pulseedgeplot", kPulseEdge, "", "PE"},
    {"pulseedgeplotsaveas", kSaveAs, kPulseEdge, "PS"},
    {"smithchart", kSmith, "", "Sm"},
    {"smithchartsaveas", kSaveAs, kSmith, "MS"},
    {"scopeshow", kScope, "", "Sc"},
    {"scopeopen", kOpen, kScope, "SO"},
    {"scopesaveas", kSaveAs, kScope, "SV"},
    {"scopesaveall", kSaveAll, kScope, "SA"},
    // A chart window's own commands.
    {"savegraphas", kSaveAs, "", "Sv"},
    {"opengraph", kOpen, "", "Op"},
    {"saveallfiles", kSaveAll, "", "All"},
    {"optionsshow", "sidebar-expand", "", "O+"},
    {"optionshide", "sidebar-collapse", "", "O-"},
    {"clearallaxes", "edit-clear-all", "", "Clr"},
    {"clearallchannels", "edit-clear-all", "", "Clr"},
    {"replaystart", "media-playback-start", "", "|>"},
    {"replaystop", "media-playback-stop", "", "[]"},
    // The terminal's own commands, recipes and the report tool.
    {"sendtextfile", "document-send", "", "Txt"},
    {"showhistory", "view-history", "", "H+"},
    {"hidehistory", "view-hidden", "", "H-"},
    {"addmacro", "list-add", "", "M+"},
    {"reciperun", "media-playback-start", "", "R>"},
    {"recipestop", "process-stop", "", "R#"},
    {"recipebuilder", "document-edit", "", "RB"},
    {"recipeopen", kOpen, "", "RO"},
    {"genrep", "x-office-document", "", "GR"},
};

struct WindowPicture {
  const char* Resource;
  const char* Icon;
};
const WindowPicture kWindows[] = {
    {"APPICON", kTerminal},
    {"TS_ARVELLE", "tessaline-arvelle"},
    {"TS_PYRANCE", "tessaline-pyrance"},
    {"TS_VEXA", kVexa},
    {"TS_ZEPHREL", kZephrel},
};

struct State {
  bool ThemeSet = false;
  bool Noted = false;
  QString Pending;  // the note, until a log is set
  // Not an owner: the log (and the window it may show) must go with the
  // program's windows, never from this store's static destruction.
  std::weak_ptr<clsErrorLog> Log;
  QHash<QString, QIcon> Named;    // name -> picture (null: cannot be drawn)
  QHash<QString, QIcon> Buttons;  // key -> button picture
};

State& S() {
  static State s;
  return s;
}

void EnsureTheme() {
  State& s = S();
  if (s.ThemeSet) return;
  s.ThemeSet = true;
  // The pictures are the application's: dropped when it goes, not at exit.
  qAddPostRoutine([] {
    S().Named.clear();
    S().Buttons.clear();
    S().ThemeSet = false;
  });
  // The system's icon folders, whatever XDG_DATA_DIRS says (tests and
  // bare X sessions run without the desktop's).
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& p : {QStringLiteral("/usr/local/share/icons"), QStringLiteral("/usr/share/icons")})
    if (!paths.contains(p)) paths << p;
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(ThemeName());
  QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

void Note(const QString& text) {
  State& s = S();
  if (s.Noted) return;
  s.Noted = true;
  qWarning().noquote() << text;
  if (const ErrorLogPtr log = s.Log.lock())
    log->LogError(text);
  else
    s.Pending = text;
}

// A picture that draws: QIcon hands out an empty pixmap for a name the
// theme lacks, or for an SVG when Qt's SVG support is missing.
bool Draws(const QIcon& icon) { return !icon.isNull() && !icon.pixmap(QSize(24, 24), 1.0).isNull(); }

// A rounded tile in a colour chosen from the key, with the row's mark.
QIcon Tile(const QString& key, const QString& mark) {
  static const QRgb palette[] = {0x2e8b3a, 0xb03a2e, 0x3a6ea5, 0x7a4fa0, 0x8a6d1f, 0x1f7a8a, 0x555555};
  const QColor colour = QColor::fromRgb(palette[qHash(key) % (sizeof palette / sizeof palette[0])]);
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(colour.darker(140));
  g.setBrush(colour);
  g.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(mark.size() > 2 ? 9 : 11);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, mark);
  g.end();
  return QIcon(pm);
}

// The base picture at each size with the badge in its lower left corner,
// the base cut away around the badge so the two never run together. The
// themes draw what tells a picture from its kin (the cross of a
// disconnect, the pen of a Save As) on the right, so the left is free.
QIcon Compose(const QIcon& base, const QIcon& badge) {
  QIcon out;
  for (int n : kSizes) {
    const QPixmap b = base.pixmap(QSize(n, n), 1.0);
    QPixmap canvas(n, n);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap((n - b.width()) / 2, (n - b.height()) / 2, b);
    const int side = (n * 7 + 6) / 12;
    const QRect r(0, n - side, side, side);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(r).adjusted(0, -1.5, 1.5, 0), 2, 2);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPixmap m = badge.pixmap(r.size(), 1.0);
    p.drawPixmap(r.x() + (side - m.width()) / 2, r.y() + (side - m.height()) / 2, m);
    p.end();
    out.addPixmap(canvas);
  }
  return out;
}

QString MissingText(const QString& name) {
  return QStringLiteral("modToolbarPictures: ButtonIcon - the picture \"%1\" is not in the icon theme \"%2\" "
                        "(searched: %3); toolbar buttons without their picture show drawn tiles")
      .arg(name, ThemeName(), ThemeSearchPaths().join(QStringLiteral(", ")));
}

}  // namespace

const QList<Picture>& Table() { return kTable; }

const Picture* Find(const QString& strKey) {
  for (const Picture& p : kTable)
    if (strKey == QLatin1String(p.Key)) return &p;
  return nullptr;
}

QString ThemeName() { return QStringLiteral("breeze"); }

QStringList ThemeSearchPaths() {
  EnsureTheme();
  return QIcon::themeSearchPaths();
}

void SetThemeSearchPaths(const QStringList& paths) {
  EnsureTheme();
  State& s = S();
  QIcon::setThemeSearchPaths(paths);
  // Qt reads the theme again only when its name is set anew.
  QIcon::setThemeName(QString());
  QIcon::setThemeName(ThemeName());
  s.Named.clear();
  s.Buttons.clear();
  s.Noted = false;
  s.Pending.clear();
}

QIcon Named(const QString& strName) {
  if (strName.isEmpty()) return {};
  EnsureTheme();
  State& s = S();
  auto it = s.Named.constFind(strName);
  if (it != s.Named.constEnd()) return *it;
  QIcon icon = strName.startsWith(kOwnPrefix) ? QIcon(QStringLiteral(":/icons/") + strName + QStringLiteral(".svg"))
                                              : QIcon::fromTheme(strName);
  if (!Draws(icon)) icon = QIcon();
  s.Named.insert(strName, icon);
  return icon;
}

QIcon ButtonIcon(const QString& strKey) {
  EnsureTheme();
  State& s = S();
  auto it = s.Buttons.constFind(strKey);
  if (it != s.Buttons.constEnd()) return *it;
  QIcon icon;
  const Picture* p = Find(strKey);
  if (!p) {
    qWarning().noquote() << QStringLiteral("modToolbarPictures: ButtonIcon - no picture for the key \"%1\"").arg(strKey);
    icon = Tile(strKey, strKey.left(2).toUpper());
  } else {
    const QIcon base = Named(QLatin1String(p->Icon));
    const QString badgeName = QLatin1String(p->Badge);
    const QIcon badge = Named(badgeName);
    if (base.isNull() || (!badgeName.isEmpty() && badge.isNull())) {
      Note(MissingText(base.isNull() ? QLatin1String(p->Icon) : badgeName));
      icon = Tile(strKey, QLatin1String(p->Mark));
    } else {
      icon = badgeName.isEmpty() ? base : Compose(base, badge);
    }
  }
  s.Buttons.insert(strKey, icon);
  return icon;
}

bool HasPicture(const QString& strKey) {
  const Picture* p = Find(strKey);
  return p && !Named(QLatin1String(p->Icon)).isNull() && (!*p->Badge || !Named(QLatin1String(p->Badge)).isNull());
}

QIcon WindowIcon(const QString& strResource) {
  for (const WindowPicture& w : kWindows)
    if (strResource == QLatin1String(w.Resource)) return Named(QLatin1String(w.Icon));
  return {};
}

void UseSystemGround(QWidget* toolbar) {
  if (!toolbar) return;
  // Every role set on its own, so a window's palette does not reach
  // through to the toolbar.
  const QPalette system = QGuiApplication::palette();
  QPalette own = system;
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      if (r != QPalette::NoRole)
        own.setBrush(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                     system.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
  toolbar->setPalette(own);
  toolbar->setAutoFillBackground(true);
}

void SetErrorLogObj(ErrorLogPtr objErrorLog) {
  State& s = S();
  s.Log = objErrorLog;
  if (objErrorLog && !s.Pending.isEmpty()) {
    objErrorLog->LogError(s.Pending);
    s.Pending.clear();
  }
}

}  // namespace modToolbarPictures
