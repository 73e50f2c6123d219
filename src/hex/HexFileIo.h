#pragma once

#include <cstdint>
#include <string>

// File work of the binary document, free of any window code.
namespace HexFileIo {

enum class ReadResult { Ok, CannotOpen, TooLarge, ReadError, NoMemory };

// Reads the whole file into a buffer from std::malloc (null for an empty file).
ReadResult ReadWholeFile(const std::string& path, uint8_t*& pData, int32_t& nSize);

// Writes the bytes so that the file on disk is never left half written: a
// temporary file beside the target (through a symbolic link to its target)
// takes the bytes and the old file's permissions, then replaces it. When the
// folder cannot take the temporary file the target is written in place.
bool SaveFileSafely(const std::string& path, const uint8_t* pData, int32_t nSize);

// "<name>.BAK": the extension after the last dot of the file name replaced,
// or ".BAK" appended to a name without one.
std::string BackupPathFor(const std::string& path);
// File name part of BackupPathFor, as shown in the question.
std::string BackupNameFor(const std::string& path);
// Copies the file on disk over its backup; false when it could not be copied.
bool MakeBackup(const std::string& path);

// Creates or truncates path with the bytes; failures are the caller's to ignore.
bool WriteFileInPlace(const std::string& path, const uint8_t* pData, int32_t nSize,
                      bool ownerOnly = false);

} // namespace HexFileIo
