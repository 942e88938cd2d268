// The library as a host that loads it by path sees it.
#include "framectl/Panelry.h"
#include "framectl/PanelryServer.h"

#include <QtTest>
#include <dlfcn.h>

namespace {
using GetClassObjectFn = int32_t (*)(const char*, PanelryFactory*);
using StatusFn = int32_t (*)();
}  // namespace

// Opens the library once and reaches its entry points by name through that one handle. The library
// counts the frames that are alive, and this count outlasts a single test, so each test has to
// delete the frames it makes or later checks of DllCanUnloadNow fail.
class tst_PanelryLibrary : public QObject {
  Q_OBJECT
  void* m_lib = nullptr;

  template <typename F>
  F Entry(const char* name) {
    // A missing name gives null. The signature is not checked, so F must match the function's real
    // one.
    return reinterpret_cast<F>(dlsym(m_lib, name));
  }

 private slots:
  void initTestCase() {
    const QByteArray path = qgetenv("PANELRY_LIBRARY_PATH");
    QVERIFY2(!path.isEmpty(), "PANELRY_LIBRARY_PATH not set");
    QVERIFY(path.endsWith("libpanelry.so"));
    // Resolving at once makes a missing symbol fail here and not in a later call. Local loading
    // keeps the library's names out of the general lookup, so the tests go through the handle.
    m_lib = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_lib, dlerror());
  }
  void cleanupTestCase() {
    if (m_lib) dlclose(m_lib);
  }

  void exportsOnlyWhatItMeans() {
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
      QVERIFY2(dlsym(m_lib, name), name);
    // Internal helpers stay hidden.
    QVERIFY(!dlsym(m_lib, "_ZN12_GLOBAL__N_111CreateFrameEP7QWidgetPKc"));
  }

  void factoryMakesFramesAndCountsThem_data() {
    QTest::addColumn<QByteArray>("classId");
    QTest::newRow("class identifier") << QByteArray("{929C5F79-8CB9-4899-AFCB-DF4397B1F49A}");
    // The identifier is accepted in either case and with or without braces.
    QTest::newRow("lower case, no braces") << QByteArray("929c5f79-8cb9-4899-afcb-df4397b1f49a");
    QTest::newRow("program identifier") << QByteArray("PanelryProject.Panelry");
  }
  void factoryMakesFramesAndCountsThem() {
    QFETCH(QByteArray, classId);
    auto getClass = Entry<GetClassObjectFn>("DllGetClassObject");
    auto canUnload = Entry<StatusFn>("DllCanUnloadNow");
    QVERIFY(getClass && canUnload);
    PanelryFactory make = nullptr;
    QCOMPARE(getClass(classId.constData(), &make), PanelryOk);
    QVERIFY(make);
    // Holding the factory does not count; only frames made with it keep the library in use.
    QCOMPARE(canUnload(), PanelryOk);
    QWidget host;
    QWidget* w = make(&host, "fmeLoaded");
    auto* frame = qobject_cast<Panelry*>(w);
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &host);
    QCOMPARE(frame->Caption(), QStringLiteral("fmeLoaded"));
    QCOMPARE(frame->objectName(), QStringLiteral("fmeLoaded"));
    // Neither a parent nor a name is required. Nothing owns this frame, so the test must delete
    // it.
    QWidget* second = make(nullptr, nullptr);
    QCOMPARE(qobject_cast<Panelry*>(second)->Caption(), QString());
    QCOMPARE(canUnload(), PanelryFalse);
    // Deleting a child takes it out of its parent, so the host does not delete it again. The count
    // goes from 2 to 1 here, and the library stays in use until it is 0.
    delete w;
    QCOMPARE(canUnload(), PanelryFalse);
    delete second;
    QCOMPARE(canUnload(), PanelryOk);
  }

  void unknownClassIsRefused_data() {
    QTest::addColumn<QByteArray>("classId");
    QTest::newRow("interface, not a class") << QByteArray("{044EA6A3-3CED-4246-AB67-0FA1D4A571C3}");
    QTest::newRow("empty") << QByteArray("");
    // One digit short, so a comparison of the beginning alone would wrongly accept it.
    QTest::newRow("prefix of the class") << QByteArray("{929C5F79-8CB9-4899-AFCB-DF4397B1F49}");
  }
  void unknownClassIsRefused() {
    QFETCH(QByteArray, classId);
    auto getClass = Entry<GetClassObjectFn>("DllGetClassObject");
    // Starts as something other than null, so the check below proves that a refusal clears the
    // pointer. The value is never called.
    PanelryFactory make = reinterpret_cast<PanelryFactory>(this);
    QCOMPARE(getClass(classId.constData(), &make), PanelryClassNotAvailable);
    QVERIFY(!make);
  }

  void badArgumentsAreRefused() {
    auto getClass = Entry<GetClassObjectFn>("DllGetClassObject");
    // A valid class does not help without a place for the result, and a null class is an invalid
    // argument, not an unknown class.
    QCOMPARE(getClass(PanelryClassId, nullptr), PanelryInvalidArgument);
    PanelryFactory make = nullptr;
    QCOMPARE(getClass(nullptr, &make), PanelryInvalidArgument);
  }

  void registrationSucceedsWithoutSideEffects() {
    QCOMPARE(Entry<StatusFn>("DllRegisterServer")(), PanelryOk);
    QCOMPARE(Entry<StatusFn>("DllUnregisterServer")(), PanelryOk);
    // Registering leaves the count at zero, provided the tests before it have deleted their
    // frames.
    QCOMPARE(Entry<StatusFn>("DllCanUnloadNow")(), PanelryOk);
  }
};

QTEST_MAIN(tst_PanelryLibrary)
#include "tst_PanelryLibrary.moc"
