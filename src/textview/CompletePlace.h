// Where the Complete Word popup and its tip go, in logical pixels of the screen that holds the
// caret.
#pragma once

struct CPlaceRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool operator==(const CPlaceRect&) const = default;
};

constexpr int kCompleteListWidth = 160;
constexpr int kCompleteListMaxHeight = 180;

// The popup for nItems rows below the caret's line (caret at x, its line's top at y), above it
// when there is no room below, moved left when there is none on the right; always kept inside
// the screen.
CPlaceRect PlaceCompletePopup(int nItems, int nItemHeight, int x, int y, int nLineHeight,
                              const CPlaceRect& screen);

// The tip for a text of that size at the height itemY: right of the popup, left of it when it
// would pass the screen's right edge; inside the screen.
CPlaceRect PlaceCompleteTip(const CPlaceRect& popup, int itemY, int nTextWidth, int nTextHeight,
                            const CPlaceRect& screen);
