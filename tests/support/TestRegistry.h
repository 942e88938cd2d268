#pragma once
// The test files of a folder are linked into one executable. Included ahead
// of every test file (it is the tests' precompiled header), this makes
// QTEST_MAIN and QTEST_GUILESS_MAIN register the file's test class under the
// file's base name instead of defining main(); TestMain.cpp runs the class
// named by the first argument, with the rest passed to QTest as usual.
#include <QtTest/QtTest>

namespace TestRegistry {
enum class AppKind { Core, Widgets };
using InitFn = void (*)();
using RunFn = int (*)(int, char**);
// Returns a value only so that registration can initialise a static.
int Add(const char* file, AppKind kind, InitFn init, RunFn run);
}  // namespace TestRegistry

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN

#define TESSALINE_TEST_REGISTER_CLASS(TestObject, Kind)                                       \
  namespace {                                                                                 \
  int TessalineRunTestClass(int argc, char** argv) {                                          \
    TestObject tc;                                                                            \
    QTEST_SET_MAIN_SOURCE_PATH                                                                \
    return QTest::qExec(&tc, argc, argv);                                                     \
  }                                                                                           \
  [[maybe_unused]] const int TessalineTestClassRegistered = ::TestRegistry::Add(              \
      __FILE__, Kind, &QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain) < TestObject >,    \
      &TessalineRunTestClass);                                                                \
  }

#define QTEST_MAIN(TestObject) \
  TESSALINE_TEST_REGISTER_CLASS(TestObject, ::TestRegistry::AppKind::Widgets)
#define QTEST_GUILESS_MAIN(TestObject) \
  TESSALINE_TEST_REGISTER_CLASS(TestObject, ::TestRegistry::AppKind::Core)

// A file that runs more than one class registers its own function, which
// gets an application of the given kind already made.
#define TESSALINE_TEST_MAIN_FUNCTION(Kind, Function)                                 \
  namespace {                                                                        \
  [[maybe_unused]] const int TessalineTestFunctionRegistered =                       \
      ::TestRegistry::Add(__FILE__, ::TestRegistry::AppKind::Kind, nullptr, Function); \
  }
