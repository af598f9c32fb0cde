// Where the HUD's words stand among its panels and marks at the display sizes that players choose most. The HUD is
// the one that the game ships, in its own fonts, words and elements, and each check reads what was drawn: the
// corner panels have their sizes and places only once the HUD has drawn.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/elements/Message.h"
#include "game/presentation/hud/pages/Engineering.h"
#include "tests/game/presentation/hud/elements/HUDFight.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

using Box = FcRect<float>;
using Draw = RecordingDevice::sDraw;

struct sDisplay {
    uint32_t width = 0;
    uint32_t height = 0;
};
constexpr sDisplay kDisplays[] = {{640, 480}, {1024, 768}};
/// Those, and 800 by 600 between them, where the two lines under the centre were once seen over each other.
constexpr sDisplay kMessageDisplays[] = {{640, 480}, {800, 600}, {1024, 768}};

/// The elements that the game's settings list, in their order.
FcArray<FcString> ShippedElements() {
    FcDiskFile file;
    EXPECT_TRUE(file.Open(FcString(BesideProgram("../content/zelk.ini").c_str()), FiFile::kRead));
    const FcINIFile settings(&file);
    return settings.StringKeys("icHUD", "elements");
}

/// Where the vertices lie on the screen, through the draw's own transform.
Box ScreenBox(const Draw& draw, size_t first, size_t count) {
    constexpr float kFar = std::numeric_limits<float>::max();
    Box box{kFar, kFar, -kFar, -kFar};
    for (size_t i = first; i < first + count && i < draw.vertices.size(); ++i) {
        const FiGraphicsDevice::sVertex& v = draw.vertices[i];
        const FcVector p = FcVector{v.x, v.y, v.z} * draw.state.world;
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    return box;
}
Box ScreenBox(const Draw& draw) {
    return ScreenBox(draw, 0, draw.vertices.size());
}
/// A sprite or a glyph is a quad of two triangles.
std::vector<Box> Quads(const Draw& draw) {
    std::vector<Box> quads;
    if (draw.type != FiGraphicsDevice::PT_Triangles)
        return quads;
    for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6)
        quads.push_back(ScreenBox(draw, i, 6));
    return quads;
}
bool Meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsText(const Draw& draw) {
    return draw.state.texture.View().find("/fonts/") != std::string_view::npos && !draw.vertices.empty();
}
bool IsSprites(const Draw& draw) {
    return draw.state.texture.View().ends_with("/sprites") && !draw.vertices.empty();
}
/// Text in the HUD's large lettering, whose font page is named after the font.
bool IsLargeText(const Draw& draw) {
    std::string_view name = iiHUDElement::m_fonts[iiHUDElement::F_Large].request.View();
    name = name.substr(name.find_last_of("/:") + 1);
    name = name.substr(0, name.find('.'));
    return IsText(draw) && draw.state.texture.View().ends_with(name);
}

/// The fight of the HUD's showcase, seen through every element that the game ships, on the recording device.
class HUDLayoutTest : public GraphicsTest {
protected:
    static constexpr std::chrono::milliseconds kFrame{40};
    static constexpr uint32_t kOthers = 8;  ///< Enough for a full contact list.

    HUDLayoutTest() {
        FcResourceManager::Instance().OnPropertiesChanged();
        clock.StartTimers(kFrame);
        fight = std::make_unique<cHUDFight>(kOthers, ShippedElements());
    }

    void Show(const sDisplay& display) {
        Device().mode = {display.width, display.height, 32};
        Engine().SetViewportToWindow();
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.RunFrames(1, kFrame);
            Device().Clear();
            cHUDFight::Aim();
            fight->Frame(std::chrono::duration<float>(kFrame).count());
        }
    }
    icHUD& HUD() { return fight->HUD(); }

    /// The corner panels shown, within their frames.
    std::vector<Box> Panels() {
        std::vector<Box> panels;
        for (uint32_t corner = 0; corner < iiHUDBlockElement::C_Count; ++corner) {
            for (const iiHUDElement* element : HUD().Blocks(corner)) {
                const auto& block = static_cast<const iiHUDBlockElement&>(*element);
                if (element->IsShownIn(HUD().Mode()) && block.Height() > 0)
                    panels.push_back({block.X(), block.Y(), block.X() + block.Width(), block.Y() + block.Height()});
            }
        }
        return panels;
    }

    /// The target and an escort stand still ahead of the player's ship, in the middle of the view.
    void ContactsAtTheCentre() {
        const FcDoubleVector kAhead[] = {{0, -3, 400}, {25, -3, 600}};
        for (uint32_t i = 0; i < 2; ++i) {
            fight->Others()[i]->SetPosition(fight->Player().Position() + kAhead[i]);
            fight->Others()[i]->SetVelocity(fight->Player().Velocity());
        }
    }
    /// The marks that the underlays put on contacts, drawn before any panel's text.
    static std::vector<Box> Marks() {
        std::vector<Box> marks;
        for (const Draw& draw : Draws()) {
            if (IsText(draw))
                break;
            if (IsSprites(draw)) {
                for (const Box& quad : Quads(draw))
                    marks.push_back(quad);
            }
        }
        return marks;
    }
    static Box MenuCaption() {
        for (const Draw& draw : Draws()) {
            if (IsLargeText(draw))
                return ScreenBox(draw);
        }
        ADD_FAILURE() << "The menu has no caption";
        return {};
    }

    ScopedContent m_content;
    SteppedClock clock;
    std::unique_ptr<cHUDFight> fight;
};

TEST_F(HUDLayoutTest, TheCautionLineStandsClearOfTheCornerPanels) {
    struct sCaution {
        icLog::eEvent event;
        const char* text;
    };
    // A lasting warning, and damage with the hull's share after it, the longest line of all.
    const sCaution cautions[] = {{icLog::E_ProximityWarning, ""}, {icLog::E_CollisionDamage, "REDOD ANCHORAGE"}};
    for (const sDisplay& display : kDisplays) {
        Show(display);
        for (const sCaution& caution : cautions) {
            SCOPED_TRACE(testing::Message() << display.width << "x" << display.height << " event " << caution.event);
            icLog::Instance()->LogEvent(caution.event, caution.text);
            Frames();
            std::vector<Box> glyphs;
            for (const Draw& draw : Draws()) {
                if (IsLargeText(draw)) {
                    const std::vector<Box> quads = Quads(draw);
                    glyphs.insert(glyphs.end(), quads.begin(), quads.end());
                }
            }
            ASSERT_FALSE(glyphs.empty()) << "No caution line";
            const std::vector<Box> panels = Panels();
            ASSERT_GE(panels.size(), 5u);
            int on_panels = 0;
            for (const Box& glyph : glyphs) {
                EXPECT_GE(glyph.left, 0);
                EXPECT_LE(glyph.right, float(display.width));
                on_panels += int(std::ranges::count_if(panels, [&](const Box& panel) { return Meet(glyph, panel); }));
            }
            EXPECT_EQ(on_panels, 0) << "Letters of the caution line lie on corner panels";
        }
    }
}

TEST_F(HUDLayoutTest, TheCautionLineAndThePromptUnderItKeepApart) {
    auto* message = dynamic_cast<icHUDMessage*>(HUD().FindElement(icHUDMessage::StaticClassID()));
    ASSERT_NE(message, nullptr);
    // A hit that leaves the hull at 96%, while the word of a player who has left is up.
    fight->Player().SetHitPoints(fight->Player().MaxHitPoints() * 0.965f);
    for (const sDisplay& display : kMessageDisplays) {
        SCOPED_TRACE(testing::Message() << display.width << "x" << display.height);
        Show(display);
        message->SetPrompt("Alice", "mp_player_left", false);
        icLog::Instance()->LogEvent(icLog::E_WeaponDamage, "");
        Frames();
        ASSERT_FALSE(message->CautionShown().IsEmpty());
        std::vector<Box> caution;
        std::vector<Box> others;
        for (const Draw& draw : Draws()) {
            if (!IsText(draw))
                continue;
            std::vector<Box>& into = IsLargeText(draw) ? caution : others;
            const std::vector<Box> quads = Quads(draw);
            into.insert(into.end(), quads.begin(), quads.end());
        }
        ASSERT_FALSE(caution.empty()) << "No caution line";
        // The prompt's letters are the small ones near the caution line, in the middle fifths of the screen.
        constexpr float kNear = 60;
        const Box line = message->CautionBox();
        const Box around{float(display.width) / 5, line.top - kNear, float(display.width) * 4 / 5, line.bottom + kNear};
        std::vector<Box> prompt;
        std::ranges::copy_if(others, std::back_inserter(prompt), [&](const Box& glyph) { return Meet(glyph, around); });
        ASSERT_FALSE(prompt.empty()) << "No prompt";
        for (const Box& glyph : caution) {
            EXPECT_TRUE(std::ranges::none_of(prompt, [&](const Box& letter) { return Meet(glyph, letter); }))
                << "The caution's letter at " << glyph.left << "," << glyph.top << " lies on the prompt";
        }
    }
}

TEST_F(HUDLayoutTest, NoContactsMarkIsDrawnOverTheMenusCaption) {
    for (const sDisplay& display : kDisplays) {
        SCOPED_TRACE(testing::Message() << display.width << "x" << display.height);
        Show(display);
        ContactsAtTheCentre();
        HUD().OpenMenu();
        Frames(3);
        ASSERT_TRUE(HUD().IsMenuOpen());
        const Box caption = MenuCaption();
        ASSERT_FALSE(caption.IsEmpty());
        const std::vector<Box> open = Marks();
        EXPECT_FALSE(open.empty()) << "The contacts aside from the caption keep their marks";
        EXPECT_TRUE(std::ranges::none_of(open, [&](const Box& mark) { return Meet(mark, caption); }));

        // Shut, the menu leaves the contacts there marked across the place of its caption.
        HUD().CloseMenu();
        Frames();
        EXPECT_TRUE(std::ranges::any_of(Marks(), [&](const Box& mark) { return Meet(mark, caption); }));
    }
}

TEST_F(HUDLayoutTest, ALabelStandsClearOfItsIcon) {
    // The engineering page's panels, and the tabs of its commands round the reticle, carry icons.
    auto* page = dynamic_cast<iiHUDMenuElement*>(HUD().FindElement(icHUDEngineering::StaticClassID()));
    ASSERT_NE(page, nullptr);
    // The round and square icons fill their cells to the edge, so a label keeps a gap from the whole cell.
    constexpr float kLeastGap = 2;
    constexpr float kIconSize = 32;
    for (const sDisplay& display : kDisplays) {
        SCOPED_TRACE(testing::Message() << display.width << "x" << display.height);
        Show(display);
        HUD().OpenPage(*page);
        Frames(30);  // faded in
        // A panel draws its bar, then its icon, then its label to the right of the icon.
        int labelled = 0;
        const auto& draws = Draws();
        for (size_t i = 0; i + 1 < draws.size(); ++i) {
            if (!IsSprites(draws[i]) || !IsText(draws[i + 1]))
                continue;
            const std::vector<Box> sprites = Quads(draws[i]);
            if (sprites.empty() || sprites.back().right - sprites.back().left != kIconSize)
                continue;
            const Box& icon = sprites.back();
            const Box label = ScreenBox(draws[i + 1]);
            if (label.bottom <= icon.top || label.top >= icon.bottom || label.right <= icon.left)
                continue;
            ++labelled;
            EXPECT_GE(label.left, icon.right + kLeastGap) << "The label at " << label.left << "," << label.top;
        }
        EXPECT_GE(labelled, 1) << "No labelled icon was drawn";
        HUD().CloseMenu();
        Frames();
    }
}

}  // namespace
