// Where the files a user may edit live ("structs.cp", "macros.vbs", .syn and .mbr files): the
// user's own copy in the user data folder when there is one, else the shipped file in the
// program folder. Changes are always written to the user data folder.
#pragma once

#include <QString>

// $ZANDREL_DATA_HOME, else $XDG_DATA_HOME/Zandrel, else ~/.local/share/Zandrel.
QString UserDataDir();

// The file to read for name: the user's copy when it exists, else the program folder's.
QString DataFilePath(const QString& name);

// The user's copy of name, made from the shipped file first when there is none (an empty file
// when nothing is shipped either); empty when the folder or the copy cannot be made.
QString EditableDataFile(const QString& name);
