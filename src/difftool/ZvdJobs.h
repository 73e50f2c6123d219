#pragma once

#include "difftool/ZvdFormat.h"
#include "difftool/ZvdHost.h"

#include <cstddef>
#include <cstdint>
#include <string>

// CRC-32 of a file, servicing messages every 4096 bytes. Shows "Cannot open %s for read" when
// the file cannot be opened; a cancel stops it without a message. False in both cases.
bool ZvdCrcPass(const std::string& strPath, CZvdHost& host, uint32_t& nCrc);
// The same over bytes already in memory.
bool ZvdCrcPass(const uint8_t* p, size_t n, CZvdHost& host, uint32_t& nCrc);

enum class EZvdCheck { Ok, CannotOpen, NotValid, Corrupt };

// The checks made when a difference file is opened for upgrading; on Ok the header is filled.
EZvdCheck ZvdCheckDiffFile(const std::string& strPath, CZvdHeader& header);
// The message for a failed check.
std::string ZvdCheckMessage(EZvdCheck check, const std::string& strPath);

// Writes the difference file of OLD and NEW (".zvd" appended to the output path when missing).
// Reports every outcome through the host; a failed run leaves no output file behind.
bool ZvdGenerateFiles(const std::string& strOld, const std::string& strNew,
                      const std::string& strOut, CZvdHost& host);

// Rebuilds the NEW file from a checked difference file and the base, writing it to strOut,
// which may be the base itself. Nothing is written unless the rebuild succeeded.
bool ZvdUpgradeFiles(const std::string& strDiff, const CZvdHeader& header,
                     const std::string& strBase, const std::string& strOut, CZvdHost& host);
