#pragma once
// A command table and fault/warning table for the value parser tests.
//
// Get positions: 0 Reserved, 1 U8, 2 S8, 3 Bool, 4 Bool16 (width 2),
// 5 U16, 6 S16, 7 Float, 8 U24, 9 S24, 10 U32, 11 S32, 12 FloatMulti2,
// 13 LongMulti3, 14 String (8 words), 15 String32 (width 4), 16 Float16,
// 17 Int0 (width 0), 18 OddType (type 9), 19 BigMulti (255 words),
// 20 to 300 "G20" ... "G300" (U8).
// Put positions: 0 to 19 as the gets, 20 Reserved4 (width 4),
// 21 "Setup Get List".
#include <memory>

#include "VexaImages.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaParser.h"

namespace ParserFixture {

inline constexpr qint16 SetupGetListPosition = 21;
inline constexpr int GetEntries = 301;

inline QList<VexaImages::Command> Basic() {
  return {{100, 0, 0, 0, 0, 0, "Reserved"},     {101, 2, 1, 0, 0, 1, "U8"},
          {102, 3, 1, 0, 0, 1, "S8"},           {103, 1, 1, 0, 0, 1, "Bool"},
          {104, 1, 2, 0, 0, 0, "Bool16"},       {105, 2, 2, 0, 0, 1, "U16"},
          {106, 3, 2, 0, 0, 1, "S16"},          {107, 4, 4, 0, 0, 1, "Float"},
          {108, 2, 3, 0, 0, 0, "U24"},          {109, 3, 3, 0, 0, 0, "S24"},
          {110, 2, 4, 0, 0, 0, "U32"},          {111, 3, 4, 0, 0, 0, "S32"},
          {112, 4, 5, 2, 0, 0, "FloatMulti2"},  {113, 3, 5, 3, 0, 0, "LongMulti3"},
          {114, 5, 5, 8, 0, 1, "String"},       {115, 5, 4, 0, 0, 0, "String32"},
          {116, 4, 2, 0, 0, 0, "Float16"},      {117, 2, 0, 0, 0, 0, "Int0"},
          {118, 9, 1, 0, 0, 0, "OddType"},      {119, 4, 5, 255, 0, 0, "BigMulti"}};
}

inline QByteArray CommandImage() {
  QList<VexaImages::Command> gets = Basic();
  for (int i = 20; i < GetEntries; ++i)
    gets.append({quint16(i), 2, 1, 0, 0, 0, QByteArray("G") + QByteArray::number(i)});
  QList<VexaImages::Command> puts = Basic();
  puts.append({120, 0, 4, 0, 0, 0, "Reserved4"});
  puts.append({121, 2, 5, 1, 0, 1, "Setup Get List"});
  return VexaImages::CommandImage(gets, puts);
}

inline QByteArray FaultImage() {
  return VexaImages::FltWrnImage(
      {{0, 0x1, "Fault A"}, {0, 0x4, "Fault B"}, {1, 0x1, "Fault C"}, {1, 0x80000000, "Fault D"}},
      {{0, 0x2, "Warn A"}, {2, 0x10, "Warn B"}});
}

// A parser holding both tables and the given log.
inline std::unique_ptr<clsVexaParser> MakeParser(const ErrorLogPtr& log) {
  auto p = std::make_unique<clsVexaParser>();
  p->setErrorLogObj(log);
  auto table = std::make_shared<clsVexaCommandTable>();
  table->setErrorLogObj(log);
  table->LoadGetPutTables(CommandImage());
  p->setCommandTableObj(table);
  auto faults = std::make_shared<clsVexaFltWrnTable>();
  faults->LoadFaultWarningTables(FaultImage());
  p->setFaultWarningTableObj(faults);
  return p;
}

// What each parser test starts from: a fresh log and a parser with both
// tables, the log emptied of the loading.
struct Rig {
  ErrorLogPtr log;
  std::unique_ptr<clsVexaParser> parser;
  void Reset() {
    log = std::make_shared<clsErrorLog>();
    parser = MakeParser(log);
    log->ClearErrorLog();
  }
};

}  // namespace ParserFixture
