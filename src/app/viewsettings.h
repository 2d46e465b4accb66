#pragma once
// Sections of the settings file beside MainForm: the information panel
// ([InfoPanel]: Open, PanelWidth, PanelHeight) and the cell sizes of the two
// grids ([Zoom]: GlyphCellSize, VariantCellSize). They work on
// the file's text, so the one reader and writer of the file stays in
// charge of it and MainForm's keys are never touched here.
#include <QSize>
#include <QString>

struct PanelSettings {
    bool open = false;
    QSize size{380, 600};
};

struct ZoomSettings {
    int glyphCell = 82;
    int variantCell = 44;
};

// Missing keys and values that are not numbers give the defaults; sizes
// are held within bounds a window can take.
PanelSettings ReadPanelSettings(const QString &content);
QString WritePanelSettings(const QString &content, const PanelSettings &s);
// Cell sizes are held within the zoom bounds of each grid.
ZoomSettings ReadZoomSettings(const QString &content);
QString WriteZoomSettings(const QString &content, const ZoomSettings &s);

// [View] CellCode: the small code in each glyph cell (0 none, 1 the
// selector, 2 the MJ code); anything else gives none.
enum class CellCode { None = 0, Selector = 1, MJCode = 2 };
CellCode ReadCellCode(const QString &content);
// The one Ctrl+T switches to: none, the selector, the MJ code, none again.
CellCode NextCellCode(CellCode code);
QString WriteCellCode(const QString &content, CellCode code);

// [RemoteDesktop] RestoreToken: the desktop's consent to the insertion's
// keys, kept from the last run so that the desktop need not ask again.
QString ReadRestoreToken(const QString &content);
QString WriteRestoreToken(const QString &content, const QString &token);
