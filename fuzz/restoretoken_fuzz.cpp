// The desktop's restore token on its way from the portal's answer to the
// settings file: whatever arrives, what is kept is a short printable word
// or nothing, the settings text grows by no more than such a word, and what
// is written reads back as kept.
#include "fuzzcheck.h"
#include "restoretoken.h"
#include "viewsettings.h"

#include <QByteArray>
#include <QVariant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // As the portal may send it: a string of any units, UTF-8 text, or bytes.
    const QVariant given = mode == 0   ? QVariant(UnitsOf(data, size))
                           : mode == 1 ? QVariant(QString::fromUtf8(bytes))
                                       : QVariant(bytes);
    const QString kept = RestoreTokenReceived(given);
    Check(kept.size() <= kRestoreTokenMaxLength, "a kept token is short");
    for (QChar c : kept)
        Check(c.unicode() > 0x20 && c.unicode() < 0x7f, "a kept token is printable ASCII");
    Check(mode != 2 || kept.isEmpty(), "bytes are no token");
    Check(kept.isEmpty() || kept == given.toString(), "a token is kept as it came");

    // Saved (as the program saves what it keeps, and as a careless caller
    // would save what came): read back it is the kept one.
    const QString settings = QStringLiteral("[View]\nCellCode=1\n");
    for (const QString &saved : {kept, given.toString()}) {
        const QString written = WriteRestoreToken(settings, saved);
        Check(written.size() <= settings.size() + kRestoreTokenMaxLength + 64, "the settings grow by a token at most");
        const QString read = ReadRestoreToken(written);
        Check(read == (IsRestoreToken(saved) ? saved : QString()), "a token reads back as written, anything else as none");
        Check(ReadCellCode(written) == ReadCellCode(settings), "the other sections stay");
    }
    return 0;
}
