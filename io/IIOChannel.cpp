#include "io/IIOChannel.h"
