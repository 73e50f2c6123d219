// The journal of a save that must write a file in place (another owner's file, or one with
// several hard links): the whole new content goes to a journal beside the file first, flushed,
// with a trailer that names the file (device, inode) and holds the length and a CRC-32. Then
// the file is overwritten, flushed, and the journal removed. A crash in between leaves a
// complete journal, from which the next open finishes the save.
#pragma once

#include "common/SafeFile.h"

#include <string>
#include <sys/stat.h>

// ".<name>.zandrel-journal" beside target.
std::string SaveJournalPath(const std::string& target);

enum class EJournalSave {
    Saved,
    Failed,    // nothing written in place; the file is as it was
    NoJournal, // no journal could be made (a folder that takes no new file)
};
// Saves into target (whose stat is st) through the journal.
EJournalSave SaveThroughJournal(const std::string& target, const struct stat& st,
                                const FileWriter& write);

// Finishes an interrupted save into target from its journal.
EInterruptedSave FinishSaveFromJournal(const std::string& target);
