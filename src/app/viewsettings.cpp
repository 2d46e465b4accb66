/*
 * Translates view-related settings between typed values and the text of a profile file. Nothing
 * here touches the disk: readers take the whole text, and writers return a new text with their
 * keys set, so calls can be chained, each on the result of the one before. Readers repair or
 * replace bad values, whereas the number writers store what they are given.
 */
#include "viewsettings.h"

#include "codepoint.h"
#include "restoretoken.h"
#include "settings.h"
#include "zoom.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {
const QString kPanel = QStringLiteral("InfoPanel");
const QString kZoom = QStringLiteral("Zoom");
const QString kView = QStringLiteral("View");
constexpr int kMinPanel = 200, kMaxPanel = 8192;

// Gives nothing for a missing key, a non-number or a number outside int, so callers choose the
// default with value_or. The range test precedes the cast: 2147483648 is refused instead of
// wrapping to a negative size.
std::optional<int> readInt(const QString &content, const QString &section, const char *key)
{
    bool found = false;
    const QString v = ReadProfileString(content, section, QLatin1String(key), &found);
    const auto n = found ? ParseInteger(v.trimmed()) : std::nullopt;
    if (!n || *n < INT_MIN || *n > INT_MAX)
        return std::nullopt;
    return int(*n);
}
}

PanelSettings ReadPanelSettings(const QString &content)
{
    PanelSettings s;
    s.open = readInt(content, kPanel, "Open").value_or(0) != 0;
    // Clamping follows the default, so the result is in range in every case: a stored 50 becomes
    // 200 and 9000 becomes 8192.
    s.size.setWidth(std::clamp(readInt(content, kPanel, "PanelWidth").value_or(s.size.width()), kMinPanel, kMaxPanel));
    s.size.setHeight(std::clamp(readInt(content, kPanel, "PanelHeight").value_or(s.size.height()), kMinPanel, kMaxPanel));
    return s;
}

QString WritePanelSettings(const QString &content, const PanelSettings &s)
{
    QString out = WriteProfileString(content, kPanel, QStringLiteral("Open"), s.open ? QStringLiteral("1") : QStringLiteral("0"));
    out = WriteProfileString(out, kPanel, QStringLiteral("PanelWidth"), QString::number(s.size.width()));
    return WriteProfileString(out, kPanel, QStringLiteral("PanelHeight"), QString::number(s.size.height()));
}

ZoomSettings ReadZoomSettings(const QString &content)
{
    ZoomSettings s;
    // The two grids have separate limits, so each size is bounded with its own zoom description.
    s.glyphCell = boundedCell(kGlyphGridZoom, readInt(content, kZoom, "GlyphCellSize").value_or(s.glyphCell));
    s.variantCell = boundedCell(kVariantGridZoom, readInt(content, kZoom, "VariantCellSize").value_or(s.variantCell));
    return s;
}

QString WriteZoomSettings(const QString &content, const ZoomSettings &s)
{
    const QString out = WriteProfileString(content, kZoom, QStringLiteral("GlyphCellSize"), QString::number(s.glyphCell));
    return WriteProfileString(out, kZoom, QStringLiteral("VariantCellSize"), QString::number(s.variantCell));
}

CellCode ReadCellCode(const QString &content)
{
    const int v = readInt(content, kView, "CellCode").value_or(0);
    // Any number other than 1 or 2, negative ones included, reads as None.
    return v == 1 ? CellCode::Selector : v == 2 ? CellCode::MJCode : CellCode::None;
}

// Steps round a cycle: None, Selector, MJCode, then None again.
CellCode NextCellCode(CellCode code)
{
    return code == CellCode::None ? CellCode::Selector : code == CellCode::Selector ? CellCode::MJCode : CellCode::None;
}

QString WriteCellCode(const QString &content, CellCode code)
{
    // Stores the enumerator's number, which ReadCellCode compares with 1 and 2. Renumbering
    // CellCode would therefore change the meaning of existing files.
    return WriteProfileString(content, kView, QStringLiteral("CellCode"), QString::number(int(code)));
}

QString ReadRestoreToken(const QString &content)
{
    bool found = false;
    // Blanks are trimmed before the check, so padding around a token does not cause it to be
    // rejected.
    const QString token = ReadProfileString(content, QStringLiteral("RemoteDesktop"), QStringLiteral("RestoreToken"), &found).trimmed();
    // Anything else is not one the desktop gave.
    return found && IsRestoreToken(token) ? token : QString();
}

QString WriteRestoreToken(const QString &content, const QString &token)
{
    // What is no token is never written: it is kept as none.
    return WriteProfileString(content, QStringLiteral("RemoteDesktop"), QStringLiteral("RestoreToken"),
                              IsRestoreToken(token) ? token : QString());
}
