// Tiling a chosen set of MDI windows over the whole area.
#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

// The rectangles of nCount tiled windows: horizontally, columns of windows stacked one above
// the other (two windows: one above the other); vertically, rows of windows side by side.
QList<QRect> MdiTileRects(const QRect& area, int nCount, bool bHorizontal);
// Places the windows (in their order) on those rectangles of the area's viewport; the last
// one ends active.
void TileMdiWindows(QMdiArea* pArea, const QList<QMdiSubWindow*>& windows, bool bHorizontal);
