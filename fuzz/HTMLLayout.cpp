// Lays a page out, draws it and browses it. However broken the page, a word that follows it must still be shown.

#include <cstdlib>

#include "engine/gui/text/TextWindow.h"
#include "tests/support/Graphics.h"

namespace {

/// The graphics engine and what the seeds refer to, for the whole run.
class Content {
public:
    // The member m_graphics is constructed before this body runs, so the device is there to
    // configure.
    Content() {
        FcFontWriter font = TestFont();
        WriteFile("fonts/test_8pt.zrf", font.Bytes());
        font.italic = true;
        // The italic face gets a different i and no question mark, so the two faces do not measure
        // or cover text alike.
        font.glyphs['i'].cell.right = 1;
        font.glyphs.erase('?');
        WriteFile("fonts/test_8pt_i.zrf", font.Bytes());
        WriteFile("docs/index.html", "<body><a href=../docs>up</a> <a href=./lost>lost</a>");

        ScopedGraphics::Device().recording = false;
        ScopedGraphics::Device().missing_textures = {"texture:/lost"};
    }

private:
    ScopedGraphics m_graphics;
};

void Draw(FcTextWindow& window) {
    FcTextWindowAvatar avatar(&window);
    avatar.SetVisibleRect(window.ViewAreaAtOrigin());
    avatar.Draw();
}

void Browse(FcTextWindow& window) {
    for (const auto command :
         {&FcWindow::OnControlFocusDown, &FcWindow::OnControlFocusDown, &FcWindow::OnControlFocusUp,
          &FcWindow::OnControlFocusSelect, &FcWindow::OnControlFocusDown, &FcWindow::OnControlFocusSelect,
          &FcWindow::OnControlFocusLeft}) {
        (window.*command)();
        // Each command may ask for a new scroll position, so it is applied before drawing.
        window.SetViewOffset(window.DesiredViewOffset());
        Draw(window);
    }
}

// True when the last paragraph ends in the z that the caller appended and its last line starts
// above the bottom of the canvas.
bool EndsWithWord(const FcTextWindow& window) {
    return window.Paragraphs().Tail().LastCharacter() == 'z' &&
           window.Paragraphs().Tail().Lines().Tail().YOffset() < window.Canvas().bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept, so the fonts and pages are written once per run.
    static const Content content;
    const FcString page(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    FcTextWindow window;
    window.SetFont("font:/fonts/test_8pt");
    // The leading > closes a tag the page may have left open, which could otherwise swallow the
    // new body and its z.
    window.Set(nullptr, {0, 0, 120, 60}, page + "><body><font face=test point-size=8>z");
    if (!EndsWithWord(window))
        std::abort();

    // Set again without the added ending, so that seeking and browsing work on the input alone.
    window.SetText(page);
    window.Seek("key");
    Browse(window);
    return 0;
}
