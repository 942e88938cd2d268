// Speed of the VEXA work station's read-back dispatch: get list 0 replies
// of 120 single-precision items, every item ticked (a row each) and five of
// them charted on the strip chart, handed to counting sinks; lists
// dispatched per second, next to what the wire itself carries for that
// list at 115200 baud (target: at least 5000 lists a second, so 1000 lists
// a second take under a fifth of the GUI thread).
//
//   tessaline_bench vexa_dispatch [lists]
//
// Figures from a Release build on a shared machine under a load of about 20
// on 8 cores (Dec 2026): 200000 lists in 6.9 s = 28900 lists/s (35 us a
// list: 120 rows, 5 strip points, 120 logged values, 120 Pyrance values and
// 5 scatter points each); the wire carries 23.4 such lists/s at 115200 baud
// (492 bytes an exchange), so the dispatch takes about 0.1 % of the GUI
// thread at the wire's own rate and 3.5 % at 1000 lists a second.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaParser.h"
#include "protocols/modVexa.h"
#include "tests/protocols/VexaImages.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackDispatch.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

namespace {
constexpr int Items = 120;

struct CountingSite : IVexaConnectionSite, IVexaReadBackSite {
  long rows = 0, points = 0, logged = 0, pyrance = 0, scatter = 0;
  void SetReadBackRowText(int, const QString&) override { ++rows; }
  void StripChartAppendSinglePoint(int, float) override { ++points; }
  void DataLoggingLogSingleValue(int, float) override { ++logged; }
  void PyranceDisplayData(qint16, const Variant&) override { ++pyrance; }
  void ScatterPlotAppendPoint(int, float, float) override { ++scatter; }
};
}  // namespace

int BenchVexaDispatch(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long lists = argc > 1 ? std::atol(argv[1]) : 200000;
  CountingSite site;
  clsVexaConnection engine(site);
  engine.DataFolder = [] { return QString(); };
  QList<VexaImages::Command> gets, puts;
  for (int i = 0; i < Items; ++i)
    gets.append({quint16(i), 4, 4, 0, 0, 1, "Level " + QByteArray::number(i)});
  puts.append({0, 2, 4, 0, 0, 1, "Setup Get List"});
  if (!engine.CommandTable()->LoadGetPutTables(VexaImages::CommandImage(gets, puts))) return 1;
  engine.LoadCollectionListFromTable();
  clsVexaListModel model;
  clsVexaReadBackLoop loop(engine, site, model);
  clsVexaParser& parser = engine.VexaParser();
  for (int i = 0; i < Items; ++i) {
    engine.CollectionList().Tick(i);
    parser.AddItemToGetListByIndex(0, qint16(i));
    const int L = model.AddListItem(qint16(i), 0, "Level " + QString::number(i), false, false, false, true);
    if (i % 24 == 0) {
      model.Items[L].boolStripActive = true;
      model.Items[L].intStripYAxis = qint16(i / 24);
    }
  }
  loop.RebuildStatusTab();
  engine.setReadBackState(2);
  QByteArray reply;
  for (int i = 0; i < Items; ++i) reply += modVexa::SingleToBytes(float(i) * 1.25f);

  QElapsedTimer t;
  t.start();
  for (long n = 0; n < lists; ++n) loop.Dispatch().objVexaHost_GetListFinished(true, 0, qint16(reply.size()), reply);
  const double s = double(t.nsecsElapsed()) / 1e9;
  // SOT, the stuffed data and checksum, EOT; the 5-byte request before it.
  const double wireBytes = double(modVexa::StuffWithChecksum(reply).size() + 2 + 5);
  std::printf("%ld lists of %d items in %.3f s = %.0f lists/s (%.1f us a list)\n", lists, Items, s, double(lists) / s,
              1e6 * s / double(lists));
  std::printf("rows %ld, strip points %ld, logged %ld, Pyrance values %ld, scatter points %ld\n", site.rows,
              site.points, site.logged, site.pyrance, site.scatter);
  std::printf("the wire at 115200 baud carries %.1f such lists/s (%.0f bytes an exchange)\n", 11520.0 / wireBytes,
              wireBytes);
  return 0;
}
