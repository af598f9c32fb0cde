#include "engine/gui/controls/WindowAvatarFactory.h"

#include "engine/gui/Errors.h"
#include "engine/gui/controls/Border.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/CheckBox.h"
#include "engine/gui/controls/ComboBox.h"
#include "engine/gui/controls/DropDownListBox.h"
#include "engine/gui/controls/DualScrollbars.h"
#include "engine/gui/controls/EditBox.h"
#include "engine/gui/controls/HorizontalScrollbar.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/RadioButton.h"
#include "engine/gui/controls/ShaderWindow.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/gui/controls/SplitterWindow.h"
#include "engine/gui/controls/VerticalScrollbar.h"
#include "engine/gui/text/TextWindow.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcWindowAvatarFactory);

namespace {

struct sLook {
    const FcClass* (*window_class)() = nullptr;
    std::unique_ptr<FcWindowAvatar> (*create)(FcWindow* window) = nullptr;
};

template <typename Window, typename Avatar>
constexpr sLook kLook{Window::StaticClass, [](FcWindow* window) -> std::unique_ptr<FcWindowAvatar> {
                          return std::make_unique<Avatar>(window);
                      }};

constexpr sLook kLooks[] = {
    kLook<FcWindow, FcWindowAvatar>,
    kLook<FcButton, FcButtonAvatar>,
    kLook<FcBorder, FcBorderAvatar>,
    kLook<FcVerticalScrollbar, FcVerticalScrollbarAvatar>,
    kLook<FcHorizontalScrollbar, FcHorizontalScrollbarAvatar>,
    kLook<FcDualScrollbars, FcDualScrollbarsAvatar>,
    kLook<FcEditBox, FcEditBoxAvatar>,
    kLook<FcListBox, FcListBoxAvatar>,
    kLook<FcDropDownListBox, FcDropDownListBoxAvatar>,
    kLook<FcComboBox, FcComboBoxAvatar>,
    kLook<FcCheckBox, FcCheckBoxAvatar>,
    kLook<FcRadioButton, FcRadioButtonAvatar>,
    kLook<FcSplitterWindow, FcSplitterWindowAvatar>,
    kLook<FcShaderWindow, FcShaderWindowAvatar>,
    kLook<FcSliderControl, FcSliderControlAvatar>,
    kLook<FcTextWindow, FcTextWindowAvatar>,
};

}  // namespace

std::unique_ptr<FcWindowAvatar> FcWindowAvatarFactory::CreateAvatar(FcWindow* window, const FcString&) {
    for (const sLook& look : kLooks) {
        if (window && window->DynamicClass() == look.window_class())
            return look.create(window);
    }
    FDebugSignalError(GUIError::kNoAvatarForClass);
    return nullptr;
}
