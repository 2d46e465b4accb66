// Reading single numbers and reporting failures through the SQLite wrapper.
#include "sqlite.h"

namespace makedb {

[[noreturn]] void fail(const std::string &msg) { throw Failure(msg); }

long long count(Db &db, const std::string &sql)
{
    Stmt s(db, sql);
    s.step();
    return s.integer(0);
}

} // namespace makedb
