#pragma once
// The frame of a top-level window as the window manager has it, and placing
// a frame's top-left corner. On X11 the window system is asked directly: the
// frame's extents arrive only after mapping, and Qt's own idea of them can
// lag behind. Elsewhere, and for hidden windows, Qt's geometry.
#include <QPoint>
#include <QRect>

class QWidget;
QRect FrameGeometry(QWidget *window);
void MoveFrameTo(QWidget *window, QPoint framePos);
