// The document window of a text document: the text frame with the shared maximize setting.
#pragma once

#include "textview/PlovFrame.h"

class CChildFrame : public CPlovFrame {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* pParent = nullptr);

    void InitialUpdateFrame() override;

protected:
    void changeEvent(QEvent* pEvent) override;
};
