#pragma once

#include <gmock/gmock.h>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/frame/script/ScriptHeap.h"
#include "tests/support/Resources.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TraceCapture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Scripts on a clock that stands still, so a tick lasts until every task waits or has ended.
class ScriptTest : public ResourceTest {
protected:
    static FcScriptEngine& Engine() { return FcScriptEngine::Instance(); }
    static FcScriptGlobal& Globals() { return FcScriptGlobal::Instance(); }
    static uint32_t ObjectCount() { return FcScriptHeap::Instance().ObjectCount(); }

    /// Writes a package whose function Main begins with that code, and returns the function's name.
    FcString Program(const std::string& code) {
        const std::string name = "program" + std::to_string(++m_programs);
        WritePackage(name, "export Main " + code);
        return (name + ".Main").c_str();
    }

    SteppedClock clock;
    ScopedScripts probe;

private:
    int m_programs = 0;
};
