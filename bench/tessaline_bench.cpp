// One program for every benchmark: the first argument names the case, the
// rest are that case's own (each case's file tells them). Without a case it
// lists them.
//
//   tessaline_bench <case> [arguments...]
#include <cstdio>
#include <cstring>

int BenchArvellePoll(int argc, char** argv);
int BenchDatalog(int argc, char** argv);
int BenchPacedSend(int argc, char** argv);
int BenchPyranceDisplay(int argc, char** argv);
int BenchRecipeRunner(int argc, char** argv);
int BenchScopeDecode(int argc, char** argv);
int BenchScreenEngine(int argc, char** argv);
int BenchSmithChart(int argc, char** argv);
int BenchSmithCsv(int argc, char** argv);
int BenchSmithStore(int argc, char** argv);
int BenchStripChart(int argc, char** argv);
int BenchStripChartWindow(int argc, char** argv);
int BenchTerminalReceive(int argc, char** argv);
int BenchVexaCharts(int argc, char** argv);
int BenchVexaDispatch(int argc, char** argv);
int BenchVexaHost(int argc, char** argv);
int BenchVexaLastSent(int argc, char** argv);
int BenchVexaStation(int argc, char** argv);
int BenchXyPlot(int argc, char** argv);
int BenchZephrel(int argc, char** argv);

namespace {
struct BenchCase {
  const char* name;
  int (*run)(int, char**);
};

constexpr BenchCase kCases[] = {
    {"arvelle_poll", BenchArvellePoll},
    {"datalog", BenchDatalog},
    {"paced_send", BenchPacedSend},
    {"pyrance_display", BenchPyranceDisplay},
    {"recipe_runner", BenchRecipeRunner},
    {"scope_decode", BenchScopeDecode},
    {"screen_engine", BenchScreenEngine},
    {"smith_chart", BenchSmithChart},
    {"smith_csv", BenchSmithCsv},
    {"smith_store", BenchSmithStore},
    {"strip_chart", BenchStripChart},
    {"strip_chart_window", BenchStripChartWindow},
    {"terminal_receive", BenchTerminalReceive},
    {"vexa_charts", BenchVexaCharts},
    {"vexa_dispatch", BenchVexaDispatch},
    {"vexa_host", BenchVexaHost},
    {"vexa_last_sent", BenchVexaLastSent},
    {"vexa_station", BenchVexaStation},
    {"xy_plot", BenchXyPlot},
    {"zephrel", BenchZephrel},
};
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1)
    for (const BenchCase& c : kCases)
      // The case sees its name as the program's and its own arguments after it.
      if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "usage: tessaline_bench <case> [arguments...]\ncases:");
  for (const BenchCase& c : kCases) std::fprintf(stderr, " %s", c.name);
  std::fprintf(stderr, "\n");
  return 2;
}
