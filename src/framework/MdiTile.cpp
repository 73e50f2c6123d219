#include "framework/MdiTile.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace {

int ISqrt(int n) {
    int r = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return std::max(r, 1);
}

// Edges of part i of n equal parts of [nStart, nStart + nLength).
int Edge(int nStart, int nLength, int i, int n) {
    return nStart + static_cast<int>(static_cast<long long>(nLength) * i / n);
}
} // namespace

QList<QRect> MdiTileRects(const QRect& area, int nCount, bool bHorizontal) {
    QList<QRect> rects;
    if (nCount <= 0)
        return rects;
    // Bands are columns of stacked rows when tiling horizontally, rows of side-by-side
    // windows when tiling vertically; the later bands take one window more when n does
    // not divide evenly.
    const int nBands = ISqrt(nCount);
    const int nLength = bHorizontal ? area.width() : area.height();
    const int nStart = bHorizontal ? area.left() : area.top();
    const int nCrossLength = bHorizontal ? area.height() : area.width();
    const int nCrossStart = bHorizontal ? area.top() : area.left();
    for (int nBand = 0; nBand < nBands; ++nBand) {
        const int nInBand = nCount / nBands + (nBand >= nBands - nCount % nBands ? 1 : 0);
        const int a0 = Edge(nStart, nLength, nBand, nBands);
        const int a1 = Edge(nStart, nLength, nBand + 1, nBands);
        for (int i = 0; i < nInBand; ++i) {
            const int b0 = Edge(nCrossStart, nCrossLength, i, nInBand);
            const int b1 = Edge(nCrossStart, nCrossLength, i + 1, nInBand);
            rects.append(bHorizontal ? QRect(a0, b0, a1 - a0, b1 - b0)
                                     : QRect(b0, a0, b1 - b0, a1 - a0));
        }
    }
    return rects;
}

void TileMdiWindows(QMdiArea* pArea, const QList<QMdiSubWindow*>& windows, bool bHorizontal) {
    if (windows.isEmpty())
        return;
    // A maximized active window would make every window activated after it maximized too.
    if (QMdiSubWindow* pActive = pArea->activeSubWindow(); pActive && pActive->isMaximized())
        pActive->showNormal();
    const QList<QRect> rects = MdiTileRects(pArea->viewport()->rect(), windows.size(), bHorizontal);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* pWindow = windows.at(i);
        if (pWindow->isMinimized() || pWindow->isMaximized())
            pWindow->showNormal();
        pWindow->raise();
        pArea->setActiveSubWindow(pWindow);
        pWindow->setGeometry(rects.at(i));
    }
}
