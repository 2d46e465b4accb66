// The tables the builder reads and the tables it makes.
#pragma once

#include "sqlite.h"

#include <string>

namespace makedb {

// The character tables, the address tables beside them, and their indexes.
extern const char *const kSchema;
extern const char *const kAddressSchema;
extern const char *const kIndexes;

// Stops a build whose source lacks a table it reads.
void requireTables(Db &src, const std::string &path);

} // namespace makedb
