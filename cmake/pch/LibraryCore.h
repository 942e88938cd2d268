// The headers every widget-free library's sources parse, compiled once for
// all of them.
#include <QtCore>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
