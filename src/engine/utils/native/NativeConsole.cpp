#include "engine/utils/native/NativeConsole.h"

#include <cctype>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

ZELK_REGISTER(FnNativeConsoleWin32);

namespace {

constexpr int kClosed = -1;
constexpr uint32_t kMaxTitleLength = 255;

struct sConsole {
    int input = kClosed;
    int output = kClosed;
    char line[FnNativeConsoleWin32::kMaxLineLength] = {};  ///< What InputAsync has gathered so far.
    uint32_t line_length = 0;
};

constinit sConsole g_console;

int Duplicate(int descriptor) {
    return fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

bool IsKeyWaiting() {
    // Reading a terminal from the background would suspend the program.
    const pid_t foreground = tcgetpgrp(g_console.input);
    if (foreground > 0 && foreground != getpgrp())
        return false;
    pollfd request{g_console.input, POLLIN, 0};
    return poll(&request, 1, 0) > 0;
}

bool ReadKey(char& key) {
    return read(g_console.input, &key, 1) == 1;
}

/// A terminal is left in its own line mode, in which it shows what is typed by itself.
void Echo(const FcString& text) {
    if (!isatty(g_console.input))
        FnNativeConsoleWin32::Output(text);
}

}  // namespace

bool FnNativeConsoleWin32::Open() {
    if (IsOpen())
        return true;
    g_console.output = Duplicate(STDOUT_FILENO);
    if (IsOpen())
        g_console.input = Duplicate(STDIN_FILENO);
    return IsOpen();
}

void FnNativeConsoleWin32::Close() {
    for (const int descriptor : {g_console.input, g_console.output}) {
        if (descriptor != kClosed)
            close(descriptor);
    }
    g_console = {};
}

bool FnNativeConsoleWin32::IsOpen() {
    return g_console.output != kClosed;
}

void FnNativeConsoleWin32::SetTitle(const FcString& title) {
    if (!isatty(g_console.output))
        return;
    // A control character would end the title and let the rest act on the terminal.
    std::string printable(title.Left(kMaxTitleLength).View());
    std::erase_if(printable, [](unsigned char c) { return std::iscntrl(c); });
    Output(("\033]0;" + printable + "\a").c_str());
}

void FnNativeConsoleWin32::Output(const char* text) {
    for (std::string_view rest = text ? text : ""; IsOpen() && !rest.empty();) {
        const ssize_t written = write(g_console.output, rest.data(), rest.size());
        if (written <= 0)
            return;
        rest.remove_prefix(written);
    }
}

bool FnNativeConsoleWin32::Input(FcString& line) {
    std::string text;
    for (char key = 0; key != '\n' && text.size() < kMaxLineLength && ReadKey(key);)
        text += key;
    if (text.empty())
        return false;
    line = FcString(text.c_str()).GetToken("\r\n");
    return true;
}

bool FnNativeConsoleWin32::InputAsync(FcString& line) {
    char key = 0;
    if (!IsKeyWaiting() || !ReadKey(key))
        return false;

    if (key == '\n' || key == '\r') {
        line = FcString(g_console.line, std::exchange(g_console.line_length, 0));
        Echo("\r\n");
        return true;
    }
    if (key == '\b') {
        if (g_console.line_length > 0) {
            --g_console.line_length;
            Echo("\b \b");
        }
    } else if (g_console.line_length < kMaxLineLength) {
        g_console.line[g_console.line_length++] = key;
        Echo(FcString(key));
    }
    return false;
}
