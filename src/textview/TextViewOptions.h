#pragma once

#include "textview/RowPainter.h"

#include <QString>

// The editor-wide settings the text views read; one instance shared by all of them.
struct CTextViewOptions {
    QString m_strFontName = QStringLiteral("Courier");
    int m_nFontSize = -13;
    bool m_bVirtualSP = false;
    bool m_bRestoreLastWnds = true;
    CPaintColors m_colors;

    // Reads section "Settings" of the profile.
    void Load();
    static CTextViewOptions& Shared();
};
