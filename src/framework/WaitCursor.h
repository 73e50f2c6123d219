// Shows the wait cursor for the lifetime of the object; nests.
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Sets the wait cursor again after something (a message box) replaced it.
    void Restore();
};
