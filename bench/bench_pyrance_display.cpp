// The Pyrance panel's read-back display against the rate the unit can
// deliver: the panel is bound to the multi-state fixture unit
// (tests/pyrance/fixtures, made into a table image by vexa_unit.py), get
// list 0 is filled to 120 items (the panel's own, and the rest items that
// no slot shows, which look through all 121 slots), and DisplayData runs
// for every item of the list, round after round, for two seconds. Beside
// it: the items a second that get list 0 delivers at 115200 baud (10 bits
// a byte, the reply's data, its frame and the request, no stuffing).
//
//   tessaline_bench pyrance_display [seconds, default 2]
//
// Figures from a Release build on a shared, busy machine (load 17 on 8
// cores, Dec 2026): 410 000 to 440 000 calls/s (2.3 to 2.4 us a call) for a
// list of 120 items, 106 of them the panel's, 468 data bytes a reply; the
// wire delivers 2 900 items/s at 115200 baud, so the panel keeps up with
// some 140 times that (it must manage ten). Later, in alternate runs on one
// core: 370 000 to 470 000 calls/s with every slot's Tag parsed for every
// item, 1.5 to 2.0 million/s with the Tags parsed once as they are set.
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaParser.h"
#include "pyrance/clsPyranceBinding.h"
#include "pyrance/clsPyrancePanel.h"
#include "vexachildren/clsVexaListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int BenchPyranceDisplay(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  QProcess dump;
  const QString source = QStringLiteral(TESSALINE_SOURCE_DIR);
  dump.start(QStringLiteral("/usr/bin/python3"),
             {source + QStringLiteral("/tests/peers/vexa_unit.py"), QStringLiteral("--table"),
              source + QStringLiteral("/tests/pyrance/fixtures/pyrance_multistate.json"), QStringLiteral("--dump-images"),
              dir.path()});
  if (!dump.waitForFinished(20000) || dump.exitCode() != 0) {
    std::fprintf(stderr, "vexa_unit.py --dump-images failed\n");
    return 1;
  }
  QFile image(dir.filePath(QStringLiteral("getput.bin")));
  auto table = std::make_shared<clsVexaCommandTable>();
  if (!image.open(QIODevice::ReadOnly) || !table->LoadGetPutTables(image.readAll())) return 1;

  clsPyrancePanel panel;
  panel.Form_Load();
  clsVexaParser parser;
  parser.setCommandTableObj(table);
  clsVexaListModel model;
  panel.Binding().Disconnect();
  panel.Binding().AddItems(parser, 0, model, true, true, true, 0);
  const int bound = parser.GetListSize(0);
  for (qint16 i = 0; i < table->GetTableSize() && parser.GetListSize(0) < 120; ++i)
    if (parser.GetListItemReferencesByIndex(0, i) == 0) parser.AddItemToGetListByIndex(0, i);

  // One typed value per item, as the parser gives them.
  std::vector<std::pair<qint16, QVariant>> items;
  for (qint16 index : parser.GetListItemIndexes(0)) {
    switch (table->GetTableEntryDataType(index)) {
      case 1: items.emplace_back(index, QVariant(true)); break;
      case 4: items.emplace_back(index, QVariant::fromValue(0.5f)); break;
      case 5: items.emplace_back(index, QVariant(QStringLiteral("Auto"))); break;
      default: items.emplace_back(index, QVariant(1000)); break;
    }
  }

  QElapsedTimer t;
  t.start();
  qint64 calls = 0;
  const qint64 runMs = argc > 1 ? qint64(std::atof(argv[1]) * 1000) : 2000;
  while (t.elapsed() < runMs) {
    for (const auto& [index, value] : items) panel.DisplayData(index, value);
    calls += qint64(items.size());
  }
  const double perSecond = double(calls) * 1000.0 / double(t.elapsed());

  // A get-list reply: SOT, the data, checksum, EOT; the request: SOT,
  // command, list, checksum, EOT.
  const double bytes = double(parser.GetListWidth(0)) + 3 + 5;
  const double wireItems = 11520.0 / bytes * double(items.size());
  std::printf("get list 0: %d items (%d bound by the panel), %d data bytes a reply\n", int(items.size()), bound,
              int(parser.GetListWidth(0)));
  std::printf("DisplayData: %.0f calls/s (%.2f us a call)\n", perSecond, 1e6 / perSecond);
  std::printf("wire at 115200 baud: %.0f items/s; the panel keeps up with %.0f times that\n", wireItems,
              perSecond / wireItems);
  return 0;
}
