#pragma once

#include "engine/utils/text/String.h"

/// One running copy of an application per folder. The claim is an exclusive lock on a file in the current folder,
/// named after the application's class; the system lets go of it when the process ends, however it ends, so a crash
/// leaves nothing to clean up. The claim is held until the process exits.
namespace FnInstanceLock {

/// The lock file's name for an application class: only letters, digits, dots and underscores are kept, so that
/// no class name given on the command line can lead out of the folder.
FcString FileName(const FcString& class_name);

/// True when this process now holds the claim for the class (or held it already); false when another process
/// holds it. A folder where the file cannot be made at all is not taken as another copy running.
bool Claim(const FcString& class_name);

/// Lets go of every claim; for tests, which play both copies in one process.
void ReleaseAll();

}  // namespace FnInstanceLock
