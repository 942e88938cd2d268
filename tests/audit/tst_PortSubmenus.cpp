// Every window of the program as it is wired, the terminal and every work
// station and chart built: each Port Number and Baud Rate submenu lists the
// port numbers and baud rates of the Port Settings window, in its order,
// and each baud item carries its rate.
#include "app/modProgramWiring.h"
#include "common/clsWindowFrame.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "io/frmDualPortSettings.h"
#include "io/frmDualPortSettingsDialog.h"
#include "terminal/frmTerminal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A submenu's entries, separators left out.
QList<QAction*> Entries(const QMenu* menu) {
  QList<QAction*> out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a;
  return out;
}

QStringList Texts(const QList<QAction*>& entries) {
  QStringList out;
  for (const QAction* a : entries) out << a->text();
  return out;
}

QStringList ComboTexts(const QComboBox* box, const QString& before) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << before + box->itemText(i);
  return out;
}

struct PortSubmenu {
  QString Window;
  QMenu* Numbers = nullptr;
  QMenu* Rates = nullptr;
};
}  // namespace

class tst_PortSubmenus : public QObject {
  Q_OBJECT
  QTemporaryDir m_home;
  std::unique_ptr<clsScriptedDialogService> m_boxes;
  std::unique_ptr<frmTerminal> m_terminal;
  std::unique_ptr<frmDualPortSettingsDialog> m_settings;
  QList<PortSubmenu> m_menus;

  // The port menus of every window: a "...Port" menu holding both a
  // "...PortNumber" and a "...PortBaudRate" submenu.
  void FindPortSubmenus() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMenu*>(w)) continue;
      for (QMenu* rates : w->findChildren<QMenu*>()) {
        const QString name = rates->objectName();
        if (!name.endsWith(QLatin1String("PortBaudRate"))) continue;
        const QString prefix = name.chopped(int(qstrlen("BaudRate")));
        QMenu* numbers = w->findChild<QMenu*>(prefix + QStringLiteral("Number"));
        const QString owner = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName();
        m_menus << PortSubmenu{owner + QLatin1Char(' ') + w->windowTitle() + QLatin1Char(' ') + prefix, numbers, rates};
      }
    }
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    modLook::InstallProgramStyle();
    clsWindowFrame::PlaceEveryWindow();
    m_boxes = std::make_unique<clsScriptedDialogService>();  // the VEXA port may not open here
    auto sharedLog = std::make_shared<ErrorLogPtr>();
    m_terminal = std::make_unique<frmTerminal>(modProgramWiring::Neighbours(sharedLog));
    *sharedLog = m_terminal->ErrorLogObj();
    m_terminal->Form_Load();
    // The work stations, with their charts, are built on first use.
    QVERIFY(m_terminal->VexaStation());
    QVERIFY(m_terminal->ArvelleStation());
    QVERIFY(m_terminal->ZephrelStation());
    QCoreApplication::processEvents();
    QVERIFY(m_terminal->PortSettings());
    m_settings = std::make_unique<frmDualPortSettingsDialog>(m_terminal->PortSettings());
    FindPortSubmenus();
  }

  void cleanupTestCase() {
    m_settings.reset();
    if (!m_terminal) return;
    QSignalSpy unloaded(m_terminal.get(), &frmTerminal::UnloadFinished);
    m_terminal->mnuFileExit_Click();
    if (!m_terminal->Unloaded()) unloaded.wait(10000);
    m_terminal.reset();
  }

  // The terminal, the VEXA and RF stations, the charts, plots, the scope
  // and data logging all have port submenus.
  void everyWindowWithPortMenusIsFound() {
    QSet<QString> windows;
    for (const PortSubmenu& m : m_menus) windows << m.Window.section(QLatin1Char(' '), 0, 0);
    QVERIFY2(windows.contains(QStringLiteral("frmTerminal")), qPrintable(QStringList(windows.values()).join(", ")));
    QVERIFY2(m_menus.size() >= 12, qPrintable(QString::number(m_menus.size())));
  }

  void portSubmenusListThePortSettingsWindowsChoices_data() {
    QTest::addColumn<int>("menu");
    for (int i = 0; i < m_menus.size(); ++i) QTest::newRow(qPrintable(m_menus[i].Window)) << i;
  }
  void portSubmenusListThePortSettingsWindowsChoices() {
    QFETCH(int, menu);
    const PortSubmenu& m = m_menus[menu];
    QVERIFY(m.Numbers);
    QVERIFY(m.Rates);
    for (const char* n : {"0", "1"}) {
      const auto* numbers = m_settings->findChild<QComboBox*>(QStringLiteral("cboCommPortNumber") + QLatin1String(n));
      const auto* rates = m_settings->findChild<QComboBox*>(QStringLiteral("cboBaudRate") + QLatin1String(n));
      QVERIFY(numbers && numbers->count() > 0);
      QVERIFY(rates && rates->count() > 0);
      QCOMPARE(Texts(Entries(m.Numbers)), ComboTexts(numbers, QStringLiteral("Port ")));
      QCOMPARE(Texts(Entries(m.Rates)), ComboTexts(rates, QStringLiteral("Baud ")));
      QStringList tags;
      for (const QAction* a : Entries(m.Rates)) tags << a->data().toString();
      QCOMPARE(tags, ComboTexts(rates, QString()));
    }
  }
};

QTEST_MAIN(tst_PortSubmenus)
#include "tst_PortSubmenus.moc"
