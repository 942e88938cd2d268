#include "common/clsChildWindowNotices.h"
