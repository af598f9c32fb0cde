/*
 * Fills the record from the effective user's account entry and from uname.
 */
#include "engine/utils/native/SystemInfo.h"

#include <cstdio>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

FcSystemInfo FcSystemInfo::Query() {
    FcSystemInfo info;
    if (const passwd* account = getpwuid(geteuid()))
        info.user = account->pw_name;
    if (utsname names{}; uname(&names) == 0) {
        info.computer = names.nodename;
        info.system = names.sysname;
        // A release of "6.8.0-45-generic" gives 6, 8 and 0; parsing stops at the first mismatch.
        std::sscanf(names.release, "%d.%d.%d", &info.major_version, &info.minor_version, &info.build);
    }
    return info;
}
