/*
 * Drives real windows with simulated input, time and sound. The input calls only hand events to
 * the fake device; it is RunFrames that advances the clock and lets the input, the mouse and the
 * manager act on them. Script bodies are C++ closures kept in a list, and small generated script
 * packages call back into that list by index. Sounds are registered under their cue numbers, so
 * that TakeCues can turn the played requests back into cues.
 */
#include "tests/support/GUI.h"

#include "engine/gui/windows/Mouse.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/utils/diagnostics/Trace.h"

const char* const kGUIInputScheme = R"([PointerX]
Mouse, MouseAbsXAxis
[PointerY]
Mouse, MouseAbsYAxis
[PointerZ]
Mouse, MouseZAxis
[PointerButton1]
Mouse, MouseButton1
[PointerButton2]
Mouse, MouseButton2
[PointerButton3]
Mouse, MouseButton3
[GUI.ControlFocusLeft]
Keyboard, Left
[GUI.ControlFocusUp]
Keyboard, Up
[GUI.ControlFocusRight]
Keyboard, Right
[GUI.ControlFocusDown]
Keyboard, Down
[GUI.ControlFocusSelect]
Keyboard, Return
[GUI.ControlFocusCancel]
Keyboard, Escape
)";

GUITest::GUITest() {
    WriteFile("fonts/test.zrf", TestFont().Bytes());
    clock.StartTimers(kFrameTime);
    for (int32_t cue = 0; cue < FcWindow::kNumSounds; ++cue)
        FcWindow::RegisterSound(FcString::Formatted("%d", cue), FcWindow::eSound(cue));
    // The first script argument is the index of the body to run; at() throws for an index that was
    // never handed out.
    scripts.action = [this](FcArgs& args, FcScriptTask&) { m_script_bodies.at(args(0).Unsigned())(); };

    FcMouse::Create();
    FcWindowManager::m_input_mode = FcWindowManager::kControllerMode;
    manager = std::make_unique<FcWindowManager>(&factory, kFont);
    manager->CreateWindowFrame({0, 0, 640, 480});
    manager->OnActivate();
    RunFrames();
    FDebugLastError();
}

GUITest::~GUITest() {
    // The manager goes first, while the sounds, the mouse and the fake devices that its windows
    // may use still exist. Left to member destruction, it would go after the mouse.
    manager.reset();
    FcWindow::UnregisterSounds();
    FcMouse::Destroy();
    FcWindowManager::m_input_mode = FcWindowManager::kControllerMode;
}

FcWindow* GUITest::Top() const {
    return manager->Frame(0)->TopWindow();
}

FcString GUITest::Script(std::function<void()> body) {
    // The size before the push is the index that the new body gets. The first call makes package
    // "script0", whose Run pushes 0 and calls Probe.Act, and returns "script0.Run".
    const std::string number = std::to_string(m_script_bodies.size());
    m_script_bodies.push_back(std::move(body));
    WritePackage("script" + number, "export Run pushi8 " + number + " call Probe.Act 1 pop ret");
    return FcString("script" + number + ".Run");
}

FcString GUITest::ScriptSaying(const std::string& word) {
    return Script([this, word] { scripts.texts.push_back(word); });
}

FcString GUITest::ScriptDeleting(const FcWindow* window) {
    // Keeps the ID and not the pointer, so the window may already be gone when the script runs.
    return Script([id = window->ID()] { FcWindowManager::DeleteWindow(id); });
}

void GUITest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        // Time moves first, then input, then the mouse, so the manager ticks last, with this
        // frame's time and events.
        clock.RunFrames(1, kFrameTime);
        input->RunFrame();
        FcMouse::Instance()->Tick();
        manager->Tick();
    }
}

const std::vector<RecordingDevice::sDraw>& GUITest::Render() {
    // Drops earlier draws so that the result holds this render alone. It is a reference to the
    // device's own list, which the next Render empties.
    Device().Clear();
    manager->Render();
    return Draws();
}

void GUITest::MoveTo(int32_t x, int32_t y) {
    input->MoveMouseTo(x, y);
    RunFrames();
}

void GUITest::PressAt(int32_t x, int32_t y) {
    // The press is handed over before the move, and the single frame in MoveTo takes both. A
    // ClickAt therefore lasts two frames, 40 milliseconds.
    input->Press(kMouseButton1);
    MoveTo(x, y);
}

void GUITest::ReleaseAt(int32_t x, int32_t y) {
    input->Release(kMouseButton1);
    MoveTo(x, y);
}

void GUITest::ClickAt(int32_t x, int32_t y) {
    PressAt(x, y);
    ReleaseAt(x, y);
}

void GUITest::Tap(FeKey key, int times) {
    for (int tap = 0; tap < times; ++tap) {
        input->Tap(key);
        RunFrames(2);
    }
}

void GUITest::Type(std::string_view text) {
    input->Type(text);
    RunFrames();
}

GUITest::FtCues GUITest::TakeCues() {
    FtCues cues;
    // The exchange empties the device's list, so each cue is reported once.
    for (const std::string& request : std::exchange(sound->played, {}))
        cues.push_back(FcString(request).ToInt());
    return cues;
}
