#pragma once
// Values made up at run time wherever a test needs a password, key or
// login: no real one is ever written into a test.
#include <QRandomGenerator>
#include <QString>

inline QString MadeUpText(int n, const char* alphabet) {
  const int size = int(qstrlen(alphabet));
  QString s;
  for (int i = 0; i < n; ++i) s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(size)]);
  return s;
}
inline QString MadeUpDigits(int n) { return MadeUpText(n, "0123456789"); }
// Letters that seldom stand together in log or box text, so a search for a
// made-up key finds only the key.
inline constexpr const char* KeyLetters = "jqvwxz";
inline QString MadeUpLetters(int n) { return MadeUpText(n, KeyLetters); }
// Another value of the same form as `other`, never equal to it.
inline QString MadeUpOther(const QString& other, const char* alphabet) {
  QString s;
  do s = MadeUpText(int(other.size()), alphabet);
  while (s.compare(other, Qt::CaseInsensitive) == 0);
  return s;
}
