// The three 16 x 16 pictures of the Complete Word list, cut from one strip: 0 a word of the
// document (a written sheet), 1 a member (a blue box), 2 a keyword (a golden key).
#pragma once

#include <QPixmap>

QPixmap CompleteIcon(int nImage);
