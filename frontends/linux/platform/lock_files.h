// lock_files.h -- opening the small files the game locks (the instance lock,
// the presence marker) so that nothing planted in their place can block,
// redirect or fool the game or clearscores.
#pragma once

#include <QString>

namespace pebblon {

// Opens path for a lock: without ever waiting (a plain open of a named pipe
// waits for ever for a writer), without following a symbolic link, not
// inherited by programs started later, and keeping only a regular file.
// flags: O_RDONLY or O_RDWR, with O_CREAT to make a missing file (mode 0600).
// Returns the descriptor; or -1 with errno set (ENOENT: nothing there) and
// *problem saying, for the player, what is in the way.
int OpenLockFile(const QString& path, int flags, QString* problem);

// Whether folder may hold lock files: a folder (not a link to one) that
// belongs to this user or to root and that no other user may write to (its
// group may, when that is the user's own group). Otherwise false with
// *problem; errno is ENOENT or ENOTDIR when there is no folder there.
bool IsPrivateFolder(const QString& folder, QString* problem);

// The system's text for an errno value, for the messages above.
QString SystemErrorText(int error);

}  // namespace pebblon
