// Packing the record list the program shows at start.
#include "recordpack.h"

#include <cstdint>
#include <string>

namespace makedb {

// The record list the program shows at start (MJcode, ucs and font of every
// record, in the order of its statement "select * from mj order by ucsnum,
// ivs "), in one value it reads without a step per row, the first rows at
// its start: the row count (a little-endian 32-bit number), then per row the
// byte lengths of its three texts (one byte each) and the texts in UTF-8.
void packRecordList(Db &out)
{
    std::string blob(4, '\0');
    uint32_t n = 0;
    Stmt rows(out, "select MJcode, ucs, font from mj order by ucsnum, ivs ");
    while (rows.step()) {
        const std::string t[3] = {rows.text(0), rows.text(1), rows.text(2)};
        for (const std::string &x : t) {
            if (x.size() > 255)
                throw Failure("a text of the record list is longer than 255 bytes: " + x.substr(0, 40));
            blob.push_back(char(x.size()));
        }
        for (const std::string &x : t)
            blob += x;
        ++n;
    }
    for (int i = 0; i < 4; ++i)
        blob[size_t(i)] = char((n >> (8 * i)) & 0xFF);
    Stmt ins(out, "insert into recordpack values (0, ?)");
    ins.bindBlob(1, blob).insert();
}

} // namespace makedb
