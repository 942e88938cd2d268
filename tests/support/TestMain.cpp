// The main() of every folder's test executable: runs one registered test
// class, named by the file it lives in ("tst_frmScatterPlot"), so CTest keeps
// one entry, one time-out and one isolated home per class.
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Entry {
  TestRegistry::AppKind kind;
  TestRegistry::InitFn init;
  TestRegistry::RunFn run;
};

std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

std::string BaseName(const char* file) {
  std::string name(file);
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Window tests measure and compare what is drawn: they draw with one font
// file named here, not with whatever the machine's font configuration
// picks as its default sans.
void UseTheTestFont() {
  static const char* const path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const int id = QFile::exists(QString::fromLatin1(path))
                     ? QFontDatabase::addApplicationFont(QString::fromLatin1(path))
                     : -1;
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    std::fprintf(stderr, "The test font %s is missing (package fonts-dejavu-core)\n", path);
    return;
  }
  QApplication::setFont(QFont(families.first(), 9));
}

void List(std::FILE* to) {
  for (const auto& [name, entry] : Entries()) std::fprintf(to, "%s\n", name.c_str());
}
}  // namespace

int TestRegistry::Add(const char* file, AppKind kind, InitFn init, RunFn run) {
  const auto [it, added] = Entries().emplace(BaseName(file), Entry{kind, init, run});
  if (!added) {
    std::fprintf(stderr, "Two test files register the name %s\n", it->first.c_str());
    std::abort();
  }
  return int(Entries().size());
}

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
    if (argc < 2) std::fprintf(stderr, "usage: %s <test class file> [QTest arguments]\n", argv[0]);
    List(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const auto it = Entries().find(argv[1]);
  if (it == Entries().end()) {
    std::fprintf(stderr, "No test named %s here; these are:\n", argv[1]);
    List(stderr);
    return 2;
  }
  // QTest sees the program name and the arguments after the class name.
  std::vector<char*> args{argv[0]};
  args.insert(args.end(), argv + 2, argv + argc);
  int n = int(args.size());
  args.push_back(nullptr);

  const Entry& entry = it->second;
  if (entry.init) entry.init();
  std::unique_ptr<QCoreApplication> app;
  if (entry.kind == TestRegistry::AppKind::Widgets) {
    app = std::make_unique<QApplication>(n, args.data());
    UseTheTestFont();
  } else
    app = std::make_unique<QCoreApplication>(n, args.data());
  app->setAttribute(Qt::AA_Use96Dpi, true);
  return entry.run(n, args.data());
}
