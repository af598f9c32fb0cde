#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame/input/InputMessages.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/streams/INIFile.h"

/// Turns the state of the input device into named commands such as "Game.Quit". A scheme file in the folder
/// "configs" binds each command to up to four inputs; objects register for the commands they care about, and
/// Update sends them input messages.
///
///     [Properties]
///     name = text_key_of_the_title
///     [Game.Quit]
///     Keyboard, Escape, Ctrl
///     [icPlayerPilot.Pitch]
///     Joystick1, JoyYAxis, Inverse
///
/// While its modifiers are held, a binding takes its input away from the bindings with lesser modifiers. Whatever
/// the commands "shift1" to "shift4" are bound to acts as a modifier too.
class FcInputMapper : public FcObject {
    ZELK_CLASS(FcInputMapper, FcObject)

public:
    /// What a recipient can ask for. The first five may be combined, and bring an FmInputButton.
    static constexpr uint32_t PRESSED = 0x1;    ///< In the frame the command goes down.
    static constexpr uint32_t RELEASED = 0x2;   ///< In the frame it goes up.
    static constexpr uint32_t HELD = 0x4;       ///< In every later frame while it is down.
    static constexpr uint32_t UP = 0x8;         ///< In every later frame while it is up.
    static constexpr uint32_t REPEAT = 0x100;   ///< When it goes down, and then at intervals.
    static constexpr uint32_t AXIS = 0x10;      ///< An FmInputAxis every frame.
    static constexpr uint32_t POSITION = 0x20;  ///< An FmInputPosition every frame.

    /// The modifiers of a binding.
    static constexpr uint32_t INVERSE = 0x1;  ///< Not a condition: it negates the input.
    static constexpr uint32_t SHIFT = 0x2;
    static constexpr uint32_t ALT = 0x4;
    static constexpr uint32_t CTRL = 0x8;
    static constexpr uint32_t SHIFT4 = 0x10;
    static constexpr uint32_t SHIFT3 = 0x20;
    static constexpr uint32_t SHIFT2 = 0x40;
    static constexpr uint32_t SHIFT1 = 0x80;
    static constexpr uint32_t MODIFIER_COMMAND = 0x8000;  ///< Marks the bindings of "shift1" to "shift4".

    /// Made on first use, which is when the scheme files are looked for.
    static FcInputMapper& Instance();
    /// Forgets every scheme, command and registration; the next use makes a new mapper.
    static void Destroy();

    /// Seconds from a press to its first repeat, and between repeats.
    static float InitialDelay() { return m_initial_delay; }
    static float RepeatPeriod() { return m_repeat_period; }
    /// For text entry: while set, keys drive no command.
    static void SetIgnoreKeyboard(bool ignore) { m_ignore_keyboard = ignore; }
    static bool IsIgnoringKeyboard() { return m_ignore_keyboard; }

    FcInputMapper() = default;
    ~FcInputMapper() override { UnloadLocalisedTextKeyTable(); }
    FcInputMapper(const FcInputMapper&) = delete;
    FcInputMapper& operator=(const FcInputMapper&) = delete;

    /// Loads the configured scheme, or else the default one. Always true.
    bool Initialise();
    /// Sends this frame's messages. Their handlers may register, unregister and load schemes.
    void Update();
    void OnMessage(FcPtr<FmBase> message) override;

    /// `recipient` is an object identifier, and `index` comes back in every message. False when no scheme loaded
    /// so far has the command. A second registration for one command changes nothing.
    bool Register(uint32_t recipient, const FcString& command_name, uint32_t index, uint32_t flags);
    void Unregister(uint32_t recipient, const FcString& command_name);
    void UnregisterRecipient(uint32_t recipient);

    int32_t NumInputSchemes() const { return static_cast<int32_t>(m_schemes.Count()); }
    /// -1 when none is selected.
    int32_t CurrentInputScheme() const { return m_current_scheme; }
    /// Empty when there is no such scheme.
    FcString NthInputSchemeTitle(int32_t index) const;
    /// The scheme's file; empty when there is no such scheme.
    FcString NthInputSchemeINI(int32_t index) const { return IsScheme(index) ? m_schemes[index].path : FcString(); }
    FcList<FcString> InputSchemeTitles() const;
    /// -1 when no scheme has that path.
    int32_t SchemeIndexFromINI(const FcString& path) const;
    /// Does nothing for the current scheme.
    void SelectInputScheme(int32_t index);
    /// Loads the default scheme for the attached devices, even when it is the current one.
    void ResetDefault();

    /// Replaces all bindings and keeps the registrations. A missing file binds nothing. Always true.
    bool LoadScheme(const FcString& path);
    /// Writes the bindings back to the file that was loaded last.
    bool Save() const;

    /// Describes a command's bindings as text keys and literal pieces, with '+' between them.
    FcString KeyString(const FcString& command_name);

private:
    static constexpr uint32_t kMaxBindings = 4;

    struct tCommand;
    using FtNameTable = FcMap<FcString, uint32_t>;

    struct tScheme {
        FcString title;
        FcString path;
    };

    /// One binding of a command.
    struct tInputID {
        bool IsSameInput(const tInputID& other) const { return device == other.device && object == other.object; }
        /// The modifiers that have to be held.
        uint32_t Conditions() const { return modifiers & ~INVERSE; }
        bool Outranks(const tInputID& other) const {
            return IsSameInput(other) && (Conditions() & ~MODIFIER_COMMAND) > (other.Conditions() & ~MODIFIER_COMMAND);
        }

        /// These two read the input for this frame, and take it away from the bindings that this one outranks.
        int32_t TakeSignedValue() const;
        bool TakeIsDown() const;

        /// Its modifiers are held, and its device is not being ignored.
        bool IsActive() const;
        /// 0 or 1 for a digital input.
        int32_t Value() const;
        void TakePrecedence() const;

        uint32_t device = 0;  ///< 0 for a line that binds nothing.
        uint32_t object = 0;
        uint32_t modifiers = 0;
        bool digital = false;
        bool suppressed = false;  ///< Another binding has taken the input.
        /// Another binding took the press, which stays its own until the input is let go: Ctrl let go before the
        /// key does not make the key alone a press of its own.
        mutable bool taken = false;
        FcList<tCommand*> shadowed;  ///< The commands with a binding that this one outranks.
    };

    struct tRecipient {
        bool operator==(const tRecipient&) const = default;

        uint32_t recipient = 0;
        uint32_t index = 0;
        uint32_t flags = 0;
    };

    struct tCommand {
        bool HasRecipient(uint32_t recipient) const;
        void RemoveRecipient(uint32_t recipient);

        FcString name;
        FcArray<tInputID> bindings;  ///< The most specific first.
        std::vector<tRecipient> recipients;
        bool down = false;
        float timer = 0;  ///< Seconds until the next repeat.
    };

    void FindSchemes();
    bool IsScheme(int32_t index) const { return index >= 0 && index < NumInputSchemes(); }
    void LoadListedScheme(int32_t index);
    tCommand* FindCommand(const FcString& name) const;

    static void Evaluate(tCommand& command);
    static float EvaluateAxis(tCommand& command);
    static int32_t EvaluatePosition(tCommand& command);
    /// Gives the events that apply this frame.
    static uint32_t EvaluateButton(tCommand& command);

    void LoadCommand(const FcString& name, const FcINIFile::KeyMap& lines, const FtNameTable& names);
    void LinkCommands();
    /// Puts each command after those with a binding that outranks one of its own.
    void OrderByPrecedence();
    static void BuildTable(FtNameTable& table, bool lower_case);
    static tInputID GetInputID(FcString line, const FtNameTable& names);
    static FcString GetOutputID(const tInputID& binding, const FtNameTable& names);

    FcString FormKeyString(const tInputID& binding);
    void LoadLocalisedTextKeyTable();
    void UnloadLocalisedTextKeyTable();

    static float m_repeat_period;
    static float m_initial_delay;
    static FcString m_input_scheme_ini;
    static uint32_t m_modifiers;  ///< Those held in this frame.
    static bool m_ignore_keyboard;

    FcArray<std::unique_ptr<tCommand>> m_commands;  ///< Of every scheme loaded so far; none is ever removed.
    FcString m_scheme_path;
    FcString m_scheme_name;  ///< The text key of the loaded scheme's title.
    FcArray<tScheme> m_schemes;
    int32_t m_current_scheme = -1;

    FcArray<FcString> m_key_text;
    FcArray<FcString> m_object_text;  ///< The mouse's objects, then the joystick's.
    bool m_text_loaded = false;
};
