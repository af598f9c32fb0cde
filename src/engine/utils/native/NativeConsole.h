#pragma once

#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"

/// The text console of the dedicated server: the program's standard input and output. While it is open every
/// trace line also goes to it; while it is closed every operation does nothing.
class FnNativeConsoleWin32 : public FcObject {
    ZELK_CLASS(FnNativeConsoleWin32, FcObject)

public:
    static constexpr uint32_t kMaxLineLength = 256;

    static bool Open();
    static void Close();
    static bool IsOpen();

    /// Names the window, if the output is a terminal.
    static void SetTitle(const FcString& title);
    static void Output(const FcString& text) { Output(text.CString()); }
    static void Output(const char* text);

    /// Waits for a line, and gives it without its line end. False once the input has ended.
    static bool Input(FcString& line);
    /// Takes one waiting character, if there is one. True when that completes a line.
    static bool InputAsync(FcString& line);

private:
    static bool IsKeyWaiting();
    static bool ReadKey(char& key);
    static void Echo(const FcString& text);

    static int m_input_handle;
    static int m_output_handle;
    static char m_input_buffer[kMaxLineLength];  ///< What InputAsync has gathered so far.
    static uint32_t m_input_index;
};
