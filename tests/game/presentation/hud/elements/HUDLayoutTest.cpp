// Where the HUD's words stand among its panels and marks at the display sizes that players choose most. The HUD is
// the one that the game ships, in its own fonts, words and elements, and each check reads what was drawn: the
// corner panels have their sizes and places only once the HUD has drawn.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/elements/MenuReticle.h"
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

    /// The target and an escort keep pace with the player's ship, the one behind the other, where the view shows
    /// them at that point of the screen.
    void ContactsAt(float x, float y) {
        const float kRanges[] = {400, 600};
        for (uint32_t i = 0; i < 2; ++i) {
            fight->Others()[i]->SetPosition(fight->Player().Position() + FcDoubleVector(Ahead(x, y, kRanges[i])));
            fight->Others()[i]->SetVelocity(fight->Player().Velocity());
        }
    }
    /// The place that far ahead that the world's camera shows at the point. Across so small a part of the view the
    /// projection is all but linear, so a few steps find it.
    static FcVector Ahead(float x, float y, float range) {
        cHUDFight::Aim();
        const auto seen = [](FcVector place) {
            Engine().TransformWorldToViewport(place);
            return place;
        };
        FcVector place{0, 0, range};
        for (int step = 0; step < 4; ++step) {
            const FcVector at = seen(place);
            place.x += (x - at.x) / (seen(place + FcVector{1, 0, 0}).x - at.x);
            place.y += (y - at.y) / (seen(place + FcVector{0, 1, 0}).y - at.y);
        }
        return place;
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
    /// The open menu's words as its reticle draws them, in its order: the caption, then the tabs up, down, left
    /// and right. Drawn alone, they are told from the other elements' text.
    std::vector<Box> MenuWords() {
        Device().Clear();
        Engine().SetIdentityTransform();
        Engine().SetPixelCamera();
        HUD().FindElement(icHUDMenuReticle::StaticClassID())->Draw();
        std::vector<Box> words;
        for (const Draw& draw : Draws()) {
            if (IsText(draw))
                words.push_back(ScreenBox(draw));
        }
        return words;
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
                on_panels +=
                    int(std::ranges::count_if(panels, [&](const Box& panel) { return glyph.Overlaps(panel); }));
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
        std::ranges::copy_if(others, std::back_inserter(prompt),
                             [&](const Box& glyph) { return glyph.Overlaps(around); });
        ASSERT_FALSE(prompt.empty()) << "No prompt";
        for (const Box& glyph : caution) {
            EXPECT_TRUE(std::ranges::none_of(prompt, [&](const Box& letter) { return glyph.Overlaps(letter); }))
                << "The caution's letter at " << glyph.left << "," << glyph.top << " lies on the prompt";
        }
    }
}

TEST_F(HUDLayoutTest, NoContactsMarkIsDrawnOverTheOpenMenusWords) {
    struct sWord {
        const char* name;
        size_t index;  ///< In the order of MenuWords.
    };
    // At the root the menu has all four choices: ENGINEERING, COMMAND, NAVIGATION and WEAPONS.
    const sWord words[] = {{"caption", 0}, {"upper tab", 1}, {"lower tab", 2}, {"left tab", 3}, {"right tab", 4}};
    // Past the shake and the dimming of the HUD's first half second, and the target's closing brackets.
    constexpr int kSettled = 15;
    for (const sDisplay& display : kDisplays) {
        Show(display);
        for (const sWord& word : words) {
            SCOPED_TRACE(testing::Message() << display.width << "x" << display.height << " " << word.name);
            HUD().OpenMenu();
            Frames();
            std::vector<Box> shown = MenuWords();
            ASSERT_EQ(shown.size(), std::size(words));
            const Box place = shown[word.index];
            ContactsAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
            Frames(kSettled);
            ASSERT_TRUE(HUD().IsMenuOpen());
            const std::vector<Box> open = Marks();
            EXPECT_FALSE(open.empty()) << "The contacts aside from the menu keep their marks";
            shown = MenuWords();
            ASSERT_EQ(shown.size(), std::size(words));
            const Box drawn = shown[word.index];
            EXPECT_TRUE(std::ranges::none_of(open, [&](const Box& mark) { return mark.Overlaps(drawn); }));

            // Shut, the menu leaves the contacts there marked across the place of its word.
            HUD().CloseMenu();
            Frames();
            EXPECT_TRUE(std::ranges::any_of(Marks(), [&](const Box& mark) { return mark.Overlaps(drawn); }));
        }
    }
}

TEST_F(HUDLayoutTest, AnOffScreenTargetsEdgeMarkerStaysOffTheCornerPanels) {
    // The raider is hostile, marked at the edge by the hostile sprite, the one sprite of its draw.
    constexpr uint32_t kHostileEdgeMarker = 45;
    const iiHUDElement::sSprite& marker = iiHUDElement::m_sprites[kHostileEdgeMarker];
    constexpr float kDegrees = std::numbers::pi_v<float> / 180;
    icShip& raider = *fight->Others()[0];
    for (const sDisplay& display : kDisplays) {
        Show(display);
        // All round the view, the corners among them, out to the side and a little ahead.
        for (int degrees = 0; degrees < 360; degrees += 5) {
            SCOPED_TRACE(testing::Message() << display.width << "x" << display.height << " at " << degrees);
            const float angle = float(degrees) * kDegrees;
            raider.SetPosition(fight->Player().Position() +
                               FcDoubleVector{2000.0 * std::cos(angle), 2000.0 * std::sin(angle), 50});
            raider.SetVelocity(fight->Player().Velocity());
            Frames(2);
            std::vector<Box> marks;
            for (const Draw& draw : Draws()) {
                if (IsSprites(draw) && draw.vertices.size() == 6 && draw.vertices[0].state.u == marker.left &&
                    draw.vertices[0].state.v == marker.top)
                    marks.push_back(ScreenBox(draw));
            }
            ASSERT_EQ(marks.size(), 1u) << "No edge marker";
            // On the screen, still the way to turn: at most a little off the raider's direction from the centre.
            const Box& mark = marks[0];
            EXPECT_GE(mark.right, 0);
            EXPECT_GE(mark.bottom, 0);
            EXPECT_LE(mark.left, float(display.width));
            EXPECT_LE(mark.top, float(display.height));
            const float across = (mark.left + mark.right) / 2 - float(display.width) / 2;
            const float down = (mark.top + mark.bottom) / 2 - float(display.height) / 2;
            const float off = std::remainder(std::atan2(-down, across) - angle, 2 * std::numbers::pi_v<float>);
            EXPECT_LT(std::fabs(off), 30 * kDegrees) << "The marker at " << mark.left << "," << mark.top;
            for (const Box& panel : Panels())
                EXPECT_FALSE(mark.Overlaps(panel)) << "The marker at " << mark.left << "," << mark.top
                                                   << " lies on the panel at " << panel.left << "," << panel.top;
        }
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
