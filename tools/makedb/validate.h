// The checks a built database must pass before it replaces the old one.
#pragma once

#include "sqlite.h"

namespace makedb {

// Fails when any value is not in the form the program reads it in.
void validate(Db &out);

} // namespace makedb
