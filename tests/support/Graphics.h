#pragma once

#include <gtest/gtest.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/Resources.h"
#include "tools/writers/FontWriter.h"

/// Runs the resource manager, and the graphics engine in its default state on a RecordingDevice of 640 by 480
/// pixels with nothing recorded yet. Make it a fixture's first member, so that it outlives whatever is drawn.
class ScopedGraphics {
public:
    ScopedGraphics();
    ~ScopedGraphics() { FiGraphicsDevice::Destroy(); }

    static RecordingDevice& Device() { return *FCast<RecordingDevice>(FiGraphicsDevice::Instance()); }

private:
    ScopedResources m_resources;
};

/// The base of a fixture whose tests draw.
class GraphicsTest : public testing::Test {
protected:
    static FcResourceManager& Resources() { return FcResourceManager::Instance(); }
    static FcGraphicsEngine& Engine() { return FcGraphicsEngine::Instance(); }
    static RecordingDevice& Device() { return ScopedGraphics::Device(); }
    static const std::vector<RecordingDevice::sDraw>& Draws() { return Device().draws; }

private:
    ScopedGraphics m_graphics;
};

/// A fixed-width font of printable ASCII, for WriteFile("fonts/x.zrf", TestFont().Bytes()). A line is 12 pixels
/// high, 10 of them above the baseline. Each cell is 8 wide, and its ink runs from 1 to 7 across and from the
/// baseline 8 up. On the page, "page.lbm" of 256 by 256, character c starts at 16 * (c % 16, c / 16).
FcFontWriter TestFont();
