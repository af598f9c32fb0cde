/*
 * Runs a text console over its own duplicates of the program's standard output and input. The
 * output handle alone decides whether the console is open. Input blocks until it has a line,
 * whereas InputAsync is meant to be polled: it takes at most one character a call and gathers them
 * in a static buffer until a line end arrives.
 */
#include "engine/utils/native/NativeConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "engine/utils/diagnostics/Printable.h"

ZELK_REGISTER(FnNativeConsoleWin32);

namespace {

constexpr int kClosed = -1;
constexpr uint32_t kMaxTitleLength = 255;

int Duplicate(int descriptor) {
    // The duplicate gets the lowest free number from 3 up, so Close never closes the standard
    // descriptors themselves. A failure gives -1, which equals kClosed.
    return fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

}  // namespace

int FnNativeConsoleWin32::m_input_handle = kClosed;
int FnNativeConsoleWin32::m_output_handle = kClosed;
char FnNativeConsoleWin32::m_input_buffer[kMaxLineLength] = {};
uint32_t FnNativeConsoleWin32::m_input_index = 0;

bool FnNativeConsoleWin32::Open() {
    if (IsOpen())
        return true;
    m_output_handle = Duplicate(STDOUT_FILENO);
    if (IsOpen())
        m_input_handle = Duplicate(STDIN_FILENO);
    return IsOpen();
}

void FnNativeConsoleWin32::Close() {
    for (const int descriptor : {m_input_handle, m_output_handle}) {
        if (descriptor != kClosed)
            close(descriptor);
    }
    m_input_handle = m_output_handle = kClosed;
    m_input_index = 0;
}

bool FnNativeConsoleWin32::IsOpen() {
    return m_output_handle != kClosed;
}

void FnNativeConsoleWin32::SetTitle(const FcString& title) {
    if (!isatty(m_output_handle))
        return;
    // A control character would end the title and let the rest act on the terminal.
    std::string printable(title.Left(kMaxTitleLength).View());
    std::erase_if(printable, [](unsigned char c) { return FIsControlCharacter(c); });
    Output(("\033]0;" + printable + "\a").c_str());
}

void FnNativeConsoleWin32::Output(const char* text) {
    for (std::string_view rest = text ? text : ""; IsOpen() && !rest.empty();) {
        // A write may take only part of the text: if 2 bytes of "hello" go out, the next pass
        // sends "llo". An error drops the rest.
        const ssize_t written = write(m_output_handle, rest.data(), rest.size());
        if (written <= 0)
            return;
        rest.remove_prefix(written);
    }
}

bool FnNativeConsoleWin32::Input(FcString& line) {
    std::string text;
    // The line end is added before the loop stops, so an empty line still counts as one. Text
    // stays empty only when the first read fails.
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
        // Characters of an earlier, longer line may still lie beyond the index, so the length is
        // passed along, and the index returns to 0 in the same step.
        line = FcString(m_input_buffer, std::exchange(m_input_index, 0));
        Echo("\r\n");
        return true;
    }
    if (key == '\b') {
        if (m_input_index > 0) {
            --m_input_index;
            Echo("\b \b");
        }
    } else if (m_input_index < kMaxLineLength) {
        // Once 256 characters are held, further ones are dropped without an echo until a line end
        // or a backspace comes.
        m_input_buffer[m_input_index++] = key;
        Echo(FcString(key));
    }
    return false;
}

bool FnNativeConsoleWin32::IsKeyWaiting() {
    // Reading a terminal from the background would suspend the program.
    const pid_t foreground = tcgetpgrp(m_input_handle);
    // When the input is no terminal, such as a pipe, tcgetpgrp gives -1 and the poll below
    // decides.
    if (foreground > 0 && foreground != getpgrp())
        return false;
    pollfd request{m_input_handle, POLLIN, 0};
    return poll(&request, 1, 0) > 0;
}

bool FnNativeConsoleWin32::ReadKey(char& key) {
    return read(m_input_handle, &key, 1) == 1;
}

/// A terminal is left in its own line mode, in which it shows what is typed by itself.
void FnNativeConsoleWin32::Echo(const FcString& text) {
    if (!isatty(m_input_handle))
        Output(text);
}
