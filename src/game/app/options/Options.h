#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

class FcListBox;
class FcWindow;
class FcWindowManager;
class FiSound;
class icCustomisableWindowAvatar;

/// The registry behind the options pages. An option is one row of a list box, a slider, a check box or a text that
/// cycles through its values, and it drives static properties of registered classes: a volume of the sound
/// device, a detail level of a renderer. A live option writes each change straight to the bound classes' objects;
/// Apply writes every option into the configuration and reloads it, so that the values reach every class and are
/// saved at shutdown. The graphics half lists the device's drivers and modes, switches to a chosen one and restores
/// the shipped defaults.
///
/// The options screens' scripts decide which options exist: nothing in the game registers one. The registry lives
/// as long as the screen that makes it.
class icOptions : public iiSingleton<icOptions> {
    ZELK_CLASS(icOptions, iiSingleton<icOptions>)

public:
    enum eOptionType : uint32_t {
        OPTION_INTEGER = 0,  ///< A slider with one step per whole number.
        OPTION_FLOAT = 1,    ///< A slider of ten steps.
        OPTION_BOOL = 2,     ///< A check box.
        OPTION_STRING = 3,   ///< A text that cycles through the option's values.
    };

    /// One class property that an option drives, with the bounds its control's 0 to 1 maps onto.
    struct sBinding {
        sBinding() { BindingMade(); }
        sBinding(const FcString& property, const FcString& class_name, FcValue minimum, FcValue maximum);
        sBinding(const sBinding& other);
        sBinding& operator=(const sBinding&) = default;
        ~sBinding();

        FcString m_property;
        FcString m_class;
        FcValue m_minimum;  ///< An int for integer options, a float for float options.
        FcValue m_maximum;
    };

    struct sOption {
        FcString m_name;  ///< Also the key of its label in the text tables.
        eOptionType m_type = OPTION_INTEGER;
        FcArray<sBinding> m_bindings;
        /// The window of its control, which belongs to the list box's row: an identifier, since the rows go whenever
        /// the page is deactivated. 0 before CreateWindows.
        uint32_t m_control = 0;
        FcArray<FcString> m_values;  ///< Upper-cased.
        FcArray<FcString> m_labels;  ///< What each value shows; the value itself where one is empty.
        uint32_t m_value_index = 0;
        bool m_live = false;  ///< Each change goes to the bound objects at once.
    };

    static constexpr uint32_t kInitialBuckets = 17;
    static constexpr int32_t kRowHeight = 20;
    static constexpr int32_t kLabelGap = 13;    ///< Between a label and the middle of its row.
    static constexpr int32_t kControlGap = 19;  ///< Between the middle of a row and its control.
    static constexpr int32_t kRightMargin = 6;
    static constexpr int32_t kCheckBoxWidth = 30;
    static constexpr float kFloatStep = 0.1f;
    /// A check box reads as ticked from this far along.
    static constexpr float kTicked = 0.99999f;
    static constexpr uint32_t kSpeechDelayMs = 500;
    static constexpr uint32_t kNeverDue = 4000000000u;
    static inline const char* const kSpeechVolume = "speech_volume";
    static inline const char* const kSpeechSample = "sound:/audio/gui/sample_speech";
    static inline const char* const kLabelFont = "font:/fonts/square721 bdex bt_8pt";
    static inline const char* const kMouseDownScript = "iPDAGUI.SPPDAOptionsCategory_OnMouseDown";
    static inline const char* const kMouseUpScript = "iPDAGUI.SPPDAOptionsCategory_OnMouseUp";

    // The graphics options.
    static constexpr uint32_t kMinimumWidth = 640;
    static constexpr uint32_t kMinimumHeight = 480;
    static constexpr uint32_t kDriverNameLength = 21;  ///< A longer name is cut, and "..." follows.
    static constexpr int32_t kButtonHeight = 16;
    static constexpr int32_t kNarrowing = 16;   ///< The resolution buttons of a narrow page are this much narrower,
    static constexpr int32_t kButtonInset = 2;  ///< and all of them this much.
    static inline const char* const kButtonFont = "font:/fonts/handelgothic bt_7pt";
    static inline const char* const kButtonWidthGlobal = "GUI_inversebutton_width";
    static inline const char* const kBackScript = "iPDAGUI.SPPDADeviceScreen_OnBackButton";
    static inline const char* const kDefaultsFile = "defaults.ini";
    /// The one graphics device of this system, which both positions of the old device switch name.
    static inline const char* const kGraphicsDevice = "vidcore7.fcGraphicsDeviceD3D";

    icOptions();
    icOptions(const icOptions& other);
    icOptions& operator=(const icOptions& other);
    ~icOptions() override;

    /// A float, an integer, a bool and a string option. A class or property that is no static property of a
    /// registered class is ignored; a name registered before keeps its type and live flag and gains a binding.
    void Register(const FcString& name, const FcString& class_name, const FcString& property, float minimum,
                  float maximum, bool live);
    void Register(const FcString& name, const FcString& class_name, const FcString& property, int32_t minimum,
                  int32_t maximum, bool live);
    void Register(const FcString& name, const FcString& class_name, const FcString& property, bool live);
    void Register(const FcString& name, const FcString& class_name, const FcString& property,
                  const FcString& first_value, bool live);
    /// Adds a value to cycle through, shown as the label where there is one; nothing happens for a name never
    /// registered. A value the option has already only takes the label, so that each shows once.
    void AddStringPropertyOption(const FcString& name, const FcString& value, const FcString& label = {});
    /// What the control of a string option shows for its value at that index.
    static FcString ShownValue(const sOption& option, uint32_t index);
    void UnregisterAll();

    /// Builds one row per option, in the order they were first registered.
    void CreateWindows(FcListBox* list);
    /// Act on the option of the list's focused row.
    void OnSelect(FcListBox* list);
    void OnLeft(FcListBox* list);
    void OnRight(FcListBox* list);
    /// Once a frame: writes through a live option whose control and property differ, and plays the speech sample
    /// when it is due.
    void Update();
    /// Writes every option into the configuration and reloads it into the classes and their objects. Answers whether
    /// the display that the game's settings ask for (driver, mode, full screen) is now another, which alone calls for
    /// the graphics device to start again.
    bool Apply() const;

    bool DirectX8Available() const { return m_directx8_available; }
    /// Writes the device the switch names into the game's settings.
    void OnPropertiesChanged() override;

    const sOption* Option(const FcString& name) const { return m_options.Find(name); }
    const FcArray<FcString>& Order() const { return m_order; }
    uint32_t BucketCount() const { return m_options.BucketCount(); }
    /// When the speech sample next plays, in application milliseconds.
    static uint32_t SpeechDue() { return m_speech_due; }
    static const FiSound* SpeechSample() { return m_p_speech_sample.get(); }

    // The graphics options.

    /// An empty driver for an index that matches none.
    FiGraphicsDevice::Driver GraphicsDriverFromIndex(int32_t index) const;
    /// The listed driver in use, or -1.
    int32_t GraphicsDeviceIndex() const;
    FcList<uint32_t> CreateGraphicsDeviceOptionButtons() const;
    /// In a window there is the one, which keeps the window.
    int32_t NumberOfResolutionOptions(int32_t driver) const;
    FcList<uint32_t> CreateGraphicsResolutionOptionButtons(int32_t driver, bool narrow) const;
    /// The listed mode in use: 0 for another driver and in a window, -1 when the mode is not listed.
    int32_t GraphicsResolutionIndex(int32_t driver) const;
    /// Nothing happens when either is -1.
    void SetGraphicsDevice(int32_t driver, int32_t resolution) const;
    void RestartGraphics(int32_t driver, int32_t resolution) const;
    /// Replaces the configuration with the shipped defaults, and restarts the graphics when the video changed.
    void RestoreDefaults();

    /// A row that cycles through the listed modes of the driver in use, bound to `resolution`. Without a mode to
    /// offer there is no row.
    void RegisterResolutionOption(const FcString& name);
    /// Puts the applied resolution into effect: in full screen through the graphics restart at once; in a window the
    /// game's settings keep it for full screen and for the size that the window opens at. Call after Apply; nothing
    /// happens without a resolution row.
    void ApplyResolution() const;
    /// How a mode reads on the resolution row, as the device buttons show it: "1024x768x32".
    static FcString ModeText(const FiGraphicsDevice::DisplayMode& mode);

    static bool m_directx8_available;
    static bool m_use_directx8;
    /// The mode of the resolution row, upper-cased ("1024X768X32"): set from the game's display settings whenever a
    /// registry is made, so that the row shows what the game has.
    static FcString m_resolution;
    static inline const char* const kResolutionProperty = "resolution";

private:
    friend struct sBinding;

    void Register(const FcString& name, const FcString& class_name, const FcString& property, eOptionType type,
                  FcValue minimum, FcValue maximum, const FcString& first_value, bool live);
    bool CheckOption(const FcString& class_name, const FcString& property) const;
    /// The option of the list's focused row; null, with the refusal cue, for none.
    sOption* FocusedOption(const FcListBox* list);
    void BuildRow(sOption& option, FcWindowManager& manager, int32_t width, FcListBox& list);
    static bool Step(sOption& option, int32_t direction);
    /// The value the control stands for, through the binding's bounds; empty without a live control.
    static bool ControlValue(const sOption& option, const sBinding& binding, FcValue& value);
    static void WriteLive(const sOption& option);
    static void BindingMade();
    static void BindingGone();

    /// Gives the window the avatar whose look the options set; null under a factory that has none.
    static icCustomisableWindowAvatar* Customise(FcWindow& window);
    static FcList<FiGraphicsDevice::Driver> ListedDrivers();
    static FcList<FiGraphicsDevice::DisplayMode> ListedModes(const FiGraphicsDevice::Driver& driver);
    static FcWindowManager* ButtonManager();
    /// The listed driver in use, or the first where the one in use is not listed.
    int32_t DriverInUse() const;
    static int32_t ButtonWidth();
    static uint32_t MakeButton(FcWindowManager& manager, int32_t width, const FcString& text);

    FcMap<FcString, sOption> m_options{kInitialBuckets};
    FcArray<FcString> m_order;

    static uint32_t m_binding_count;
    static std::unique_ptr<FiSound> m_p_speech_sample;
    static uint32_t m_speech_due;
};
