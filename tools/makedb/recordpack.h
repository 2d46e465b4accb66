// The record list packed in one value for the program's start.
#pragma once

#include "sqlite.h"

namespace makedb {

void packRecordList(Db &out);

} // namespace makedb
