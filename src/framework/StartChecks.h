// What both programs answer before any window can exist: --help, --version, and a start
// without a display.
#pragma once

// The exit status when the start ends here (help, version, no display), else -1. help is the
// usage text printed for --help.
int EarlyExitStatus(int argc, char** argv, const char* program, const char* help);

// "Zandrel V2.1", with the build's commit when it was known.
const char* VersionText();
