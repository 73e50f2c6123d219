// The status-bar prompt of each command that has one (shown while its menu item is
// highlighted).
#pragma once

// nullptr for a command without a prompt.
const char* CommandPrompt(int nID);
