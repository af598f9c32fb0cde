#include "tests/support/FakeInputDevice.h"

#include "engine/frame/input/InputMapper.h"
#include "tests/support/Files.h"

ZELK_REGISTER(FakeInputDevice);

void FakeInputDevice::Tap(FeKey key) {
    Press(key);
    Release(key);
}

void FakeInputDevice::Type(std::string_view text) {
    for (const char character : text)
        PutKey(character);
}

void FakeInputDevice::Click(FeMouseObject button) {
    Press(button);
    Release(button);
}

void FakeInputDevice::ClickAt(int32_t x, int32_t y, FeMouseObject button) {
    MoveMouseTo(x, y);
    Click(button);
}

void FakeInputDevice::MoveMouseTo(int32_t x, int32_t y) {
    MoveMouseBy(x - m_next_mouse[kMouseAbsoluteX], y - m_next_mouse[kMouseAbsoluteY]);
}

void FakeInputDevice::MoveMouseBy(int32_t x, int32_t y) {
    m_next_mouse[kMouseX] += x;
    m_next_mouse[kMouseY] += y;
    m_next_mouse[kMouseAbsoluteX] += x;
    m_next_mouse[kMouseAbsoluteY] += y;
}

void FakeInputDevice::RunFrame() {
    Update();
    FcInputMapper::Instance().Update();
}

bool FakeInputDevice::Initialise(const void* window, bool windowed) {
    m_initialised = initialise_succeeds && Super::Initialise(window, windowed);
    m_suspended = !m_initialised;
    return m_initialised;
}

bool FakeInputDevice::Suspend() {
    m_suspended = true;
    return true;
}

bool FakeInputDevice::Restore() {
    m_suspended = false;
    return true;
}

bool FakeInputDevice::Terminate() {
    m_initialised = false;
    return true;
}

bool FakeInputDevice::Update() {
    for (uint32_t key = 0; key < kNumNamedKeys; ++key)
        m_keyboard[key] = m_keys[key].Poll();

    m_mouse = m_next_mouse;
    std::fill_n(m_next_mouse.begin(), kNumMouseMotionAxes, 0);
    for (uint32_t button = kMouseButton1; button < kNumMouseObjects; ++button)
        m_mouse[button] = IsDown(m_mouse_buttons[button].Poll());
    AccumulateMouseMotion();

    m_joystick = m_next_joystick;
    return true;
}

void FakeInputDevice::CreateForceFeedback(const FcString& url, FiForceFeedback** effect) {
    if (const auto found = effects.find(url.CString()); found != effects.end())
        *effect = &found->second;
}

void WriteInputScheme(const std::string& path, std::string_view text) {
    std::string stored;
    for (const char character : text)
        stored += character == '\n' ? std::string("\r\n") : std::string(1, character);
    WriteFile(path, stored);
}

ScopedInputScheme::ScopedInputScheme(std::string_view text) {
    WriteInputScheme(kPath, text);
    FcInputMapper::Destroy();
    FcInputMapper& mapper = FcInputMapper::Instance();
    mapper.SelectInputScheme(mapper.SchemeIndexFromINI(kPath));
}

ScopedInputScheme::~ScopedInputScheme() {
    FcInputMapper::Destroy();
}
