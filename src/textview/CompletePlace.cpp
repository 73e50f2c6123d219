/*
 * Places the completion popup and its tip by arithmetic alone: each takes its preferred side,
 * flips when the screen's edge is in the way, and KeepInside corrects the rest.
 */
#include "textview/CompletePlace.h"

#include <algorithm>

namespace {

CPlaceRect KeepInside(CPlaceRect r, const CPlaceRect& screen) {
    // The screen's left edge is applied last, so a rectangle wider than the screen starts there
    // and runs over on the right.
    r.x = std::max(screen.x, std::min(r.x, screen.Right() - r.w));
    r.y = std::max(screen.y, std::min(r.y, screen.Bottom() - r.h));
    return r;
}

} // namespace

CPlaceRect PlaceCompletePopup(int nItems, int nItemHeight, int x, int y, int nLineHeight,
                              const CPlaceRect& screen) {
    const int h = std::min(nItems * nItemHeight + 6, kCompleteListMaxHeight);
    CPlaceRect r{x, y + nLineHeight, kCompleteListWidth + 2, h + 2};
    if (r.x + kCompleteListWidth > screen.Right())
        r.x -= kCompleteListWidth;
    // The flipped top is y - h: with y 500, line height 16 and h 66, 516 - 82 gives 434.
    if (r.y + h > screen.Bottom())
        r.y -= h + nLineHeight;
    return KeepInside(r, screen);
}

CPlaceRect PlaceCompleteTip(const CPlaceRect& popup, int itemY, int nTextWidth, int nTextHeight,
                            const CPlaceRect& screen) {
    CPlaceRect r{popup.Right(), itemY, nTextWidth + 20, nTextHeight + 4};
    if (r.Right() > screen.Right())
        r.x = popup.x - r.w;
    return KeepInside(r, screen);
}
