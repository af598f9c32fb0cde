#include "engine/frame/app/InstanceLock.h"

#include <cctype>
#include <cerrno>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr const char* kSuffix = ".lock";
constexpr char kReplacement = '_';

/// The open lock files, by name. A descriptor is closed only by ReleaseAll or at exit.
std::map<std::string, int>& HeldLocks() {
    static std::map<std::string, int> locks;
    return locks;
}

bool IsKept(char letter) {
    return std::isalnum(static_cast<unsigned char>(letter)) || letter == '.' || letter == '_';
}

}  // namespace

FcString FnInstanceLock::FileName(const FcString& class_name) {
    std::string name(class_name.CString());
    for (char& letter : name)
        if (!IsKept(letter))
            letter = kReplacement;
    // A name of dots alone would be the folder itself or its parent.
    if (name.find_first_not_of('.') == std::string::npos)
        name.insert(name.begin(), kReplacement);
    return FcString((name + kSuffix).c_str());
}

bool FnInstanceLock::Claim(const FcString& class_name) {
    const std::string file(FileName(class_name).CString());
    if (HeldLocks().contains(file))
        return true;
    // The lock is taken on an open file rather than by the file's existence, so a copy that crashed leaves no claim.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return true;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held_elsewhere = errno == EWOULDBLOCK;
        ::close(descriptor);
        return !held_elsewhere;
    }
    HeldLocks().emplace(file, descriptor);
    return true;
}

void FnInstanceLock::ReleaseAll() {
    for (const auto& [file, descriptor] : HeldLocks())
        ::close(descriptor);
    HeldLocks().clear();
}
