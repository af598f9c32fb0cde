#include <filesystem>

#include "engine/gui/controls/WindowAvatarFactory.h"
#include "engine/gui/text/TextWindow.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/gui/windows/WindowManager.h"
#include "tests/plugins/vidcore7/PixelTest.h"
#include "tools/writers/ILBMWriter.h"

namespace {

constexpr uint32_t kAmber = 0xFFBF00;
constexpr uint32_t kGreen = 0x00FE00;
constexpr uint32_t kBlue = 0x0000FF;

constexpr const char* kBriefing = R"(<html><head><title>Briefing</title></head><body>
<p align=centre><font face=ocrb point-size=10 color=#00ff00>CONVOY ESCORT</font><br>
<hr>
<p>Three freighters leave the anchorage at dawn, and the raiders know it. Stay close until they jump.
<p>Chart: <img src=chart.lbm align=middle> the blue zone is mined.
<p><li>Fuel<tab offset=120>full<br>
<li>Missiles<tab offset=120>four
<p>Read the <a href=orders>standing orders</a> before you launch.
</body></html>)";

/// Shows a page in the sample fonts, in a text window with a margin around it.
class PagePixelTest : public PixelTest {
protected:
    static constexpr FcRect<int> kScreen{0, 0, 320, 200};
    static constexpr FcRect<int> kPage{16, 8, 304, 192};

    PagePixelTest() : PixelTest(kScreen.Width(), kScreen.Height()) {
        std::filesystem::copy(BesideProgram("../content/fonts"), "fonts");
        WriteFile("chart.iff", FWritePlainILBM(32, 32, 0, 0, 255));
        WriteFile("briefing.html", kBriefing);
        WriteFile("orders.html", "<body>Come back.");

        manager = std::make_unique<FcWindowManager>(&factory, "font:/fonts/handelgothic bt_8pt");
        window = new FcTextWindow(manager.get());
        window->SetResource(manager->CreateWindowFrame(kScreen)->TopWindow(), kPage, "html:/briefing");
    }

    Picture Screenshot() {
        return Frame([this] { manager->Render(); });
    }

    /// How many pixels in a rectangle of the page are about that colour.
    static int CountOn(const Picture& picture, const FcRect<int>& rect, uint32_t colour) {
        const testing::Matcher<uint32_t> matcher = IsAbout(colour);
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                count += matcher.Matches(picture.At(kPage.left + x, kPage.top + y));
        }
        return count;
    }

    /// A thin line runs between two rows of pixels, and the driver chooses which it lights.
    static int LineLength(const Picture& picture, int32_t y) {
        const int32_t width = kPage.Width();
        return std::max(CountOn(picture, {-1, y - 1, width, y}, kAmber),
                        CountOn(picture, {-1, y, width, y + 1}, kAmber));
    }

    FcWindowAvatarFactory factory;
    std::unique_ptr<FcWindowManager> manager;
    FcTextWindow* window = nullptr;
};

TEST_F(PagePixelTest, PageShowsItsHeadingRuleImageAndLinkAndComesBackTheSame) {
    const Picture page = Screenshot();
    const int32_t width = kPage.Width();
    EXPECT_GT(CountOn(page, {width / 3, 0, width * 2 / 3, 10}, kGreen), 0);
    // The sample 10-point face is also the head-up display's, whose cells are padded, so the centred heading
    // reaches further out than its ink alone would.
    EXPECT_EQ(CountOn(page, {0, 0, width / 6, 10}, 0), width / 6 * 10);
    EXPECT_NEAR(LineLength(page, 13), width, 1);
    EXPECT_EQ(page.Count(kBlue), 32u * 32u);

    ASSERT_EQ(window->Hotspots().Count(), 1u);
    const FcList<FcRect<int>>& link = window->Hotspots().Head().ClickableRects();
    // The tail of a letter makes the underline brighter where it crosses.
    EXPECT_NEAR(LineLength(page, link.Head().bottom), link.Tail().right - link.Head().left, 8);

    window->OnControlFocusDown();
    window->OnControlFocusSelect();
    EXPECT_EQ(Screenshot().Count(kBlue), 0u);
    window->Back();
    EXPECT_EQ(Screenshot(), page);
}

}  // namespace
