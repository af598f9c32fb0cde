#include <cfloat>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/resources/text/LocalisedText.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/pilots/contacts/Contact.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Planet.h"
#include "game/world/system/Station.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

using FtDraws = std::vector<RecordingDevice::sDraw>;

// Sets up fonts, texts and a camera whose units are pixels, so that the tests can compare vertex
// positions with screen coordinates directly.
class ToolkitTest : public GraphicsTest {
protected:
    ToolkitTest() {
        // All three font files and the texts below must be in place before the resources are
        // loaded, because loading reads them.
        for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
            WriteFile(name, TestFont().Bytes());
        FcLocalisedText::Instance().AddField("hud_outsystem_range_5", "OUTSYS");
        FcLocalisedText::Instance().AddField("hud_unknown_contact", "UNKNOWN");
        FcLocalisedText::Instance().AddField("hud_type_unknown", "UNK");
        iiHUDElement::LoadResources();
        Engine().SetPixelCamera();
        // Drops whatever the setup itself has drawn, so that each test counts its draws from zero.
        Device().Clear();
    }
    // Runs before the members and the base class are destroyed, so the helpers let go of their
    // sounds and fonts while both devices still exist.
    ~ToolkitTest() override { iiHUDElement::ReleaseResources(); }

    /// The vertices of one sprite, drawn alone.
    static std::vector<FcGraphicsEngine::sVertex> Sprite(uint32_t sprite, uint32_t mirror, float angle) {
        // Clearing first makes the last recorded draw belong to this sprite alone.
        Device().Clear();
        Engine().Begin(FcGraphicsEngine::PT_Triangles);
        iiHUDElement::AddSprite(100, 100, sprite, mirror, angle);
        Engine().End();
        // A sprite that adds no vertices leaves no draw behind, and taking the last element of an
        // empty list would be undefined.
        return Draws().empty() ? std::vector<FcGraphicsEngine::sVertex>{} : Draws().back().vertices;
    }

    // Sums over all draws, so the count doesn't depend on how the text was split into batches.
    static size_t VerticesDrawn() {
        size_t count = 0;
        for (const auto& draw : Draws())
            count += draw.vertices.size();
        return count;
    }

    // As a member it exists before the constructor's body runs, so the cues loaded there are
    // created on the fake device.
    ScopedDevice<FakeSoundDevice> m_sound;
};

TEST_F(ToolkitTest, DistancesAreShortenedToFitTheReadouts) {
    // Digits are cut off, not rounded: 9999.9 reads 9999m and 99999 reads 99.9k. One decimal is
    // kept from 10000 up to 100000 metres only. The largest unit stops at 999, which is why 3e37
    // metres still reads 999Em. FLT_MAX and anything above it, even beyond the range of a float,
    // gives the out-of-system text set by the fixture.
    const std::vector<std::pair<double, const char*>> cases{
        {0, "0m"},        {9999.9, "9999m"},  {10000, "10.0k"},   {12345, "12.3k"},    {99999, "99.9k"},
        {100000, "100k"}, {9999999, "9999k"}, {10000000, "10Mm"}, {12345678, "12Mm"},  {9.5e8, "950Mm"},
        {1e9, "1Gm"},     {4.2e12, "4Tm"},    {3e37, "999Em"},    {FLT_MAX, "OUTSYS"}, {1e300, "OUTSYS"},
    };
    for (const auto& [metres, text] : cases)
        EXPECT_STREQ(iiHUDElement::FormatDistance(metres).CString(), text) << metres;
}

TEST_F(ToolkitTest, StatusColoursRunFromRedThroughAmberToGreen) {
    // Compares the three colour channels only and leaves alpha out.
    const auto same = [](const FcColour& a, const FcColour& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
    };
    EXPECT_TRUE(same(iiHUDElement::StatusColour(0), iiHUDElement::kRed));
    EXPECT_TRUE(same(iiHUDElement::StatusColour(0.25f), iiHUDElement::kRed));
    // Red holds up to 0.25 and amber is reached at 0.75, so 0.5 lies halfway between the two: (0.5
    // - 0.25) / 0.5 = 0.5.
    EXPECT_TRUE(same(iiHUDElement::StatusColour(0.5f), FcColour::LERP(iiHUDElement::kRed, iiHUDElement::kAmber, 0.5f)));
    EXPECT_TRUE(same(iiHUDElement::StatusColour(0.75f), iiHUDElement::kAmber));
    EXPECT_TRUE(same(iiHUDElement::StatusColour(1), iiHUDElement::kGreen));
    // Nothing holds a fraction above one back: it goes on past green.
    EXPECT_LT(iiHUDElement::StatusColour(1.25f).r, iiHUDElement::kGreen.r);
}

TEST_F(ToolkitTest, SpritesAreCutFromTheSheetAboutTheirHotSpots) {
    // Sprite 0 stands for no sprite and adds nothing.
    EXPECT_TRUE(Sprite(0, 0, 0).empty());

    // Sprite 6 is 16 texels square from (171, 0), with its hot spot in the middle.
    const auto plain = Sprite(6, 0, 0);
    // Two triangles: vertex 0 is the top left corner and vertex 5 the bottom right. With the hot
    // spot at 100 and 8 texels to each side, they lie at 92 and 108. Across the 256-texel sheet
    // the sprite runs from 171 to 171 + 16 = 187.
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_FLOAT_EQ(plain[0].x, 92);
    EXPECT_FLOAT_EQ(plain[0].y, 92);
    EXPECT_FLOAT_EQ(plain[5].x, 108);
    EXPECT_FLOAT_EQ(plain[5].y, 108);
    EXPECT_FLOAT_EQ(plain[0].state.u, 171.0f / 256);
    EXPECT_FLOAT_EQ(plain[5].state.u, 187.0f / 256);
    EXPECT_FLOAT_EQ(plain[5].state.v, 16.0f / 256);
    EXPECT_FLOAT_EQ(plain[0].z, iiHUDElement::kDepth);

    // Mirrored both ways, an off-centre sprite is the same as one turned half a turn about its hot spot.
    const auto mirrored = Sprite(19, iiHUDElement::M_Horizontal | iiHUDElement::M_Vertical, 0);
    const auto turned = Sprite(19, 0, std::numbers::pi_v<float>);
    ASSERT_EQ(mirrored.size(), turned.size());
    // Turning goes through sines and cosines, so positions need only agree closely. The texture
    // coordinates must match vertex for vertex.
    for (size_t i = 0; i < mirrored.size(); ++i) {
        EXPECT_NEAR(mirrored[i].x, turned[i].x, 0.05f) << i;
        EXPECT_NEAR(mirrored[i].y, turned[i].y, 0.05f) << i;
        EXPECT_FLOAT_EQ(mirrored[i].state.u, turned[i].state.u) << i;
    }
}

TEST_F(ToolkitTest, IconDecorationsLieUnderTheIcon) {
    Engine().Begin(FcGraphicsEngine::PT_Triangles);
    iiHUDElement::AddIconSprite(50, 50, 54, iiHUDElement::D_Backdrop | iiHUDElement::D_Ring);
    Engine().End();
    ASSERT_EQ(Draws().size(), 1u);
    const auto& vertices = Draws()[0].vertices;
    // Three sprites of six vertices each share one draw, and within it the later ones cover the
    // earlier. Vertices 0 to 5 are therefore the bottom layer and 12 to 17 the top one.
    ASSERT_EQ(vertices.size(), 18u);
    // Backdrop 51, then ring 50, then the star icon 54 on top.
    EXPECT_FLOAT_EQ(vertices[0].state.u, iiHUDElement::m_sprites[51].left);
    EXPECT_FLOAT_EQ(vertices[12].state.u, iiHUDElement::m_sprites[54].left);
}

TEST_F(ToolkitTest, TheSmallFontIsSetAtAFixedPitch) {
    const float advance = iiHUDElement::m_fonts[0].advance;
    EXPECT_FLOAT_EQ(advance, 8 + 1);  // The test font's cell, and the small font's extra pixel.
    // The spacing is kept on the font resource itself, so loading the font again by name shows
    // what the HUD has set on it.
    EXPECT_EQ(FcResourceManager::Instance().Load<FcFont>("font:/fonts/ocrb_10pt")->AdditionalFontKern(), -6);

    float width = 0;
    float height = 0;
    // Spaces take up their full advance, 27 pixels for three, yet the drawing below sends no
    // vertices for them.
    iiHUDElement::MeasureText(0, "   ", width, height);
    EXPECT_FLOAT_EQ(width, 3 * advance);
    EXPECT_FLOAT_EQ(height, 12);
    iiHUDElement::DrawText(0, iiHUDElement::S_Normal, 10, 10, "   ");
    EXPECT_EQ(VerticesDrawn(), 0u);

    // Right-aligned, "AB" ends at x; each glyph's ink starts one pixel into its cell.
    iiHUDElement::DrawText(0, iiHUDElement::S_Normal, 100.7f, 20, "AB", iiHUDElement::H_Right);
    ASSERT_EQ(Draws().size(), 1u);
    const auto& vertices = Draws()[0].vertices;
    ASSERT_EQ(vertices.size(), 12u);
    // The position 100.7 is first cut to 100. Two cells of 9 pixels put the start of "A" at 82 and
    // that of "B" at 91, and the ink begins a pixel later, at 83 and 92. Vertex 6 is the first one
    // of "B".
    EXPECT_FLOAT_EQ(vertices[0].x, 100 - 2 * advance + 1);
    EXPECT_FLOAT_EQ(vertices[6].x, 100 - advance + 1);
    EXPECT_FLOAT_EQ(vertices[0].y, 20 + 10 - 8);  // The top of the ink: baseline less its height.
    EXPECT_FLOAT_EQ(vertices[0].state.alpha, 1.0f);

    // Centred on a cell of odd width, or on a half pixel, the glyphs still land on whole pixels: between two, the
    // filtering smears a stroke one pixel thin away.
    Device().Clear();
    iiHUDElement::DrawText(0, iiHUDElement::S_Normal, 50, 20.5f, "+", iiHUDElement::H_Centre, iiHUDElement::V_Centre);
    ASSERT_EQ(Draws().size(), 1u);
    for (const auto& vertex : Draws()[0].vertices) {
        EXPECT_FLOAT_EQ(vertex.x, std::floor(vertex.x));
        EXPECT_FLOAT_EQ(vertex.y, std::floor(vertex.y));
    }
}

// A text over the limit is cut to one character less than the limit, loses trailing spaces and
// punctuation, and then gets its stop. At 13, "REDOD ANCHOR" plus the stop fills the box; at 7,
// the cut "REDOD " drops its space and ends up six characters long. A limit of 1 leaves no room
// for a stop, so the bare letter is shown. This is pure string work, so the test needs no fixture
// and no loaded fonts.
TEST(ShortenedTextTest, ANameTooLongForItsBoxReadsFromItsStartAndEndsInAFullStop) {
    const struct {
        const char* text;
        uint32_t characters;
        const char* shown;
    } cases[] = {
        {"REDOD ANCHORAGE", 15, "REDOD ANCHORAGE"},  // fits exactly
        {"REDOD ANCHORAGE", 13, "REDOD ANCHOR."},
        {"REDOD ANCHORAGE", 8, "REDOD A."},
        {"REDOD ANCHORAGE", 7, "REDOD."},                // never a stop after a space
        {"HOFFER'S GAP, L-POINT", 14, "HOFFER'S GAP."},  // nor after a comma
        {"RAIDER", 1, "R"},
        {"RAIDER", 0, ""},
        {"", 4, ""},
        {"    ", 2, "  "},  // nothing but spaces is not made a stop
    };
    for (const auto& c : cases)
        EXPECT_EQ(iiHUDElement::ShortenText(c.text, c.characters), FcString(c.shown)) << c.text << " " << c.characters;
}

TEST_F(ToolkitTest, ACaptionShowsTheWholeNameOrAShortenedOneAndNeverMoves) {
    const float advance = iiHUDElement::m_fonts[0].advance;
    // The last letter needs no spacing after it.
    EXPECT_EQ(iiHUDElement::FitText(0, "RAIDER", 6 * advance - 1), FcString("RAIDER"));
    // Six characters need 6 * 9 - 1 = 53 pixels. At 52 only five fit, and the fifth goes to the
    // stop.
    EXPECT_EQ(iiHUDElement::FitText(0, "RAIDER", 6 * advance - 2), FcString("RAID."));

    SteppedClock clock;
    // The timers have to run, or a caption that moved with time would stand still here and pass
    // unnoticed.
    clock.StartTimers(std::chrono::milliseconds(50));
    // 72 pixels hold eight characters, which need 71.
    icHUDShortenedText caption(0, 8 * advance);
    caption.SetText("REDOD ANCHORAGE");
    EXPECT_EQ(caption.Text(), FcString("REDOD ANCHORAGE")) << "the caption keeps the whole name";
    EXPECT_EQ(caption.Shown(), FcString("REDOD A."));
    // Seconds later it still shows the name from its start, where a ticker would show a piece of the middle.
    for (int frame = 0; frame < 3; ++frame) {
        Device().Clear();
        caption.Draw(iiHUDElement::S_Normal, 10, 10);
        EXPECT_EQ(VerticesDrawn(), 7u * 6) << "seven letters and the stop, less the space";
        EXPECT_FLOAT_EQ(Draws()[0].vertices[0].x, 10 + 1);
        // Three seconds pass between one drawing and the next.
        clock.RunFrames(60, std::chrono::milliseconds(50));
    }
    // A new width shortens the kept whole name afresh, not the piece shown before, so the full
    // name can come back.
    caption.SetWidth(20 * advance);
    EXPECT_EQ(caption.Shown(), FcString("REDOD ANCHORAGE"));
}

TEST_F(ToolkitTest, TheFontsThatTheMenusShareGetTheirOwnSpacingBackWhenTheHUDGoes) {
    // This reference keeps the font alive while the HUD lets go of it, as a menu would, so the
    // same object can be checked before and after.
    const FcPtr<FcFont> menus = FcResourceManager::Instance().Load<FcFont>("font:/fonts/ocrb_18pt");
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->AdditionalFontKern(), -5);

    // Releasing must set the spacing back to 0, since it sits on the shared font and would
    // otherwise squeeze the menus' text too.
    iiHUDElement::ReleaseResources();
    EXPECT_EQ(menus->AdditionalFontKern(), 0);
    // The next flight's HUD spaces them as its own again.
    iiHUDElement::LoadResources();
    EXPECT_EQ(menus->AdditionalFontKern(), -5);
}

TEST_F(ToolkitTest, BrightTextIsDrawnTwiceAndDimTextFainter) {
    iiHUDElement::DrawText(0, iiHUDElement::S_Bright, 0, 0, "A");
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].state.alpha, 0.75f);
    Device().Clear();
    iiHUDElement::DrawText(1, iiHUDElement::S_Bright, 0, 0, "A");
    // For this font only the total is checked: one glyph of six vertices, sent twice.
    EXPECT_EQ(VerticesDrawn(), 2 * 6u);
    Device().Clear();
    iiHUDElement::DrawText(0, iiHUDElement::S_Dim, 0, 0, "A");
    ASSERT_EQ(Draws().size(), 1u);
    // Normal text is drawn at full alpha, so 0.6 is what sets dim text apart.
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].state.alpha, 0.6f);
}

TEST_F(ToolkitTest, ClippedTextShowsOnlyWholeGlyphsInsideTheBounds) {
    // Bounds of no width draw nothing and return 0 rather than the text's length.
    EXPECT_FLOAT_EQ(iiHUDElement::DrawClippedText(0, 1, 0, 0, 50, 50, "ABC"), 0);
    EXPECT_EQ(VerticesDrawn(), 0u);

    const float advance = iiHUDElement::m_fonts[0].advance;
    // Glyph ink runs from 1 to 7 of each cell: with bounds from 9 to 17 only the second glyph is whole.
    EXPECT_FLOAT_EQ(iiHUDElement::DrawClippedText(0, 1, 0, 0, 9, 17, "ABC"), 3 * advance);
    EXPECT_EQ(VerticesDrawn(), 6u);
}

TEST_F(ToolkitTest, CueSoundsPlayOnceUnlessTheyLoop) {
    // The cue can be found by name because the fixture's loading has already created it on the
    // fake device.
    FakeSound* warning = m_sound->Find("sound:/audio/hud/missile_warning");
    ASSERT_NE(warning, nullptr);
    iiHUDElement::PlaySound(iiHUDElement::AC_MissileWarning, 1.2f, 0.5f);
    EXPECT_EQ(warning->plays, 1);
    EXPECT_FALSE(warning->looping);
    EXPECT_FLOAT_EQ(warning->pitch, 1.2f);
    EXPECT_FLOAT_EQ(warning->volume, 0.5f);

    FakeSound* klaxon = m_sound->Find("sound:/audio/hud/klaxon");
    ASSERT_NE(klaxon, nullptr);
    iiHUDElement::LoopSound(iiHUDElement::AC_Klaxon, true);
    // Asking again for a loop that is already running must not restart it, so code may repeat the
    // request every frame.
    iiHUDElement::LoopSound(iiHUDElement::AC_Klaxon, true);
    EXPECT_EQ(klaxon->plays, 1);
    // A looping cue is neither restarted nor stopped by a single play.
    iiHUDElement::PlaySound(iiHUDElement::AC_Klaxon);
    EXPECT_EQ(klaxon->plays, 1);
    EXPECT_TRUE(klaxon->playing);
    iiHUDElement::LoopSound(iiHUDElement::AC_Klaxon, false);
    EXPECT_FALSE(klaxon->playing);
    // With the loop off, the cue accepts single plays again and the count goes from 1 to 2.
    iiHUDElement::PlaySound(iiHUDElement::AC_Klaxon);
    EXPECT_EQ(klaxon->plays, 2);
}

TEST_F(ToolkitTest, AnUnidentifiedContactIsAmberAndUnnamed) {
    icContact contact;
    contact.flags = icContact::Unidentified;
    // There is no sim to describe here, so all the texts are the fixture's placeholders. Type and
    // faction share the same one.
    const iiHUDElement::sDescription description = iiHUDElement::DescribeContact(contact, nullptr);
    EXPECT_TRUE(description.unidentified);
    EXPECT_STREQ(description.name.CString(), "UNKNOWN");
    EXPECT_STREQ(description.type.CString(), "UNK");
    EXPECT_STREQ(description.faction.CString(), "UNK");
}

TEST_F(ToolkitTest, PlanetsAndStationsTakeTheIconOfTheirKind) {
    struct sCase {
        // One number serves as the planet's body type and, separately, as the station's scene.
        uint32_t body_or_scene;
        uint32_t planet_icon;
        uint32_t station_icon;
    };
    // Scenes 20 to 25 and 30 are asteroid bases, 26 a hollowed asteroid; anything else a built station.
    const sCase cases[] = {
        {0, 0, 59},  {1, 54, 59}, {2, 55, 59}, {3, 57, 59}, {4, 56, 59},
        {5, 58, 59}, {6, 56, 59}, {7, 0, 59},  {20, 0, 61}, {26, 0, 58},
    };
    // Body types 4 and 6 share icon 56. Types 0, 7 and above get 0, which is no icon at all,
    // whereas a station always has one, with 59 for any scene that is not an asteroid's.
    for (const sCase& test : cases) {
        icPlanet planet;
        planet.SetType(iiSim::T_Planet);
        planet.SetBodyType(test.body_or_scene);
        EXPECT_EQ(iiHUDElement::SimIconSprite(planet), test.planet_icon) << test.body_or_scene;
        icStation station;
        station.SetScene(test.body_or_scene);
        EXPECT_EQ(iiHUDElement::SimIconSprite(station), test.station_icon) << test.body_or_scene;
    }
}

TEST_F(ToolkitTest, AStationInAHollowedAsteroidIsCalledAnAsteroid) {
    FcLocalisedText::Instance().AddField("hud_type_asteroid", "AST");
    FcLocalisedText::Instance().AddField("hud_type_station", "STN");
    // The type names were read when the fixture loaded the resources, so the two fields just added
    // only take effect after another load.
    iiHUDElement::ReleaseResources();
    iiHUDElement::LoadResources();
    // With no flags set the contact counts as identified, so its type is taken from the station.
    const icContact contact;
    icStation station;
    EXPECT_STREQ(iiHUDElement::DescribeContact(contact, &station).type.CString(), "STN");
    station.SetScene(icStation::kAsteroidScene);
    EXPECT_STREQ(iiHUDElement::DescribeContact(contact, &station).type.CString(), "AST");
}

TEST_F(ToolkitTest, InANetworkGameAnEnemyOfNoFactionIsCalledAnEnemyNotNeutral) {
    FcLocalisedText::Instance().AddField("neutral", "Neutral");
    FcLocalisedText::Instance().AddField("pirates", "Redod Pirates");
    FcLocalisedText::Instance().AddField("hud_enemy", "Enemy");
    iiHUDElement::ReleaseResources();
    iiHUDElement::LoadResources();
    // Made by hand because this fixture has no factions of its own. They are destroyed again at
    // the end, once the ships that point to them have gone out of scope.
    icFactions::Create();
    icFaction* pirates = icFactions::Instance()->CreateFaction("pirates", 1);
    struct sCase {
        icSpaceFlightScreenOverlay::eGameType game;
        bool pirate;
        uint32_t disposition;
        const char* faction;
    };
    using enum icSpaceFlightScreenOverlay::eGameType;
    // "Enemy" needs all three conditions at once: a network game, a hostile contact and a ship
    // without a faction. Each of the other rows changes one of them and gets the faction's own
    // name back, which is "Neutral" for a ship without one.
    const sCase cases[] = {
        {GAME_NETWORK, false, icContact::Hostile, "Enemy"},
        {GAME_NETWORK, false, icContact::Neutral, "Neutral"},
        {GAME_NETWORK, true, icContact::Hostile, "Redod Pirates"},
        {GAME_SINGLE_PLAYER, false, icContact::Hostile, "Neutral"},
    };
    for (const sCase& test : cases) {
        icSpaceFlightScreenOverlay::SetGameType(test.game);
        icShip ship;
        if (test.pirate)
            ship.SetFaction(pirates);
        icContact contact;
        contact.flags = test.disposition | icContact::CraftOrStation;
        EXPECT_STREQ(iiHUDElement::DescribeContact(contact, &ship).faction.CString(), test.faction)
            << test.game << " " << test.pirate << " " << test.disposition;
    }
    // The game type is static and would carry over into later tests, so it is put back.
    icSpaceFlightScreenOverlay::SetGameType(GAME_SINGLE_PLAYER);
    icFactions::Destroy();
}

TEST_F(ToolkitTest, TheFlickerTableSpansThreeQuartersToOne) {
    // Starting from the opposite ends lets the first factor replace both.
    float least = 1;
    float most = 0;
    for (const float factor : iiHUDElement::m_flicker) {
        least = std::min(least, factor);
        most = std::max(most, factor);
    }
    EXPECT_GE(least, 0.75f);
    EXPECT_LE(most, 1.0f);
    // Staying within the limits is not enough, as a table of equal factors would do that too.
    // These two checks require it to come close to both ends.
    EXPECT_LT(least, 0.8f);
    EXPECT_GT(most, 0.95f);
}

// The HUD's text is added to the scene: over a white hull it is white on white. A backing blended over the scene
// first darkens it there, and being black it adds nothing where the scene is black already.
TEST_F(ToolkitTest, TextOverTheWorldStandsOnABackingThatCoversItsGlyphsAndAddsNothingOverBlack) {
    struct sCase {
        uint32_t font;
        uint32_t horizontal;
        uint32_t vertical;
        float strength;
    };
    using H = iiHUDElement;
    // The cases vary font and alignment because the backing has to be placed by the same rules as
    // the glyphs; a box that ignored either would leave some of them uncovered.
    const sCase cases[] = {
        {H::F_Small, H::H_Left, H::V_Bottom, 1}, {H::F_Small, H::H_Centre, H::V_Top, 1},
        {H::F_Large, H::H_Centre, H::V_Top, 1},  {H::F_Medium, H::H_Right, H::V_Centre, 1},
        {H::F_Small, H::H_Left, H::V_Top, 0.5f},  // a line that fades takes its backing with it
    };
    for (const sCase& c : cases) {
        Device().Clear();
        // The colour set here must reach the glyphs but not the backing, so drawing the black box
        // may not disturb it for the text that follows.
        Engine().SetColour(iiHUDElement::kGreen);
        // The half-pixel position matters: glyphs are moved to whole pixels, and the backing has
        // to cover them where they end up.
        iiHUDElement::DrawBackedText(c.font, H::S_Normal, 300.5f, 200.5f, "DESTROYED: RAIDER", c.horizontal, c.vertical,
                                     c.strength);
        ASSERT_GE(Draws().size(), 2u) << c.font;
        // The backing must be the first draw, since anything drawn before it would be darkened
        // along with the scene.
        const RecordingDevice::sDraw& backing = Draws().front();
        EXPECT_TRUE(backing.state.texture.IsEmpty());
        EXPECT_EQ(backing.state.blend, FcGraphicsEngine::B_AlphaPlusInvAlpha);
        float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
        for (const auto& vertex : backing.vertices) {
            EXPECT_EQ(vertex.state.r + vertex.state.g + vertex.state.b, 0);
            // White behind it is left a tenth as bright, or a little over half for half a backing.
            EXPECT_NEAR(vertex.state.alpha, 0.9f * c.strength, 1e-6) << c.font;
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
        }
        size_t glyph_vertices = 0;
        // Starts at 1 to skip the backing. Every later draw must be textured, so it is text, and
        // each of its vertices must lie inside the box measured above.
        for (size_t i = 1; i < Draws().size(); ++i) {
            EXPECT_FALSE(Draws()[i].state.texture.IsEmpty());
            for (const auto& vertex : Draws()[i].vertices) {
                ++glyph_vertices;
                EXPECT_GE(vertex.x, left) << c.font << " " << c.horizontal;
                EXPECT_LE(vertex.x, right) << c.font << " " << c.horizontal;
                EXPECT_GE(vertex.y, top) << c.font << " " << c.vertical;
                EXPECT_LE(vertex.y, bottom) << c.font << " " << c.vertical;
                EXPECT_EQ(vertex.state.g, iiHUDElement::kGreen.g);
            }
        }
        // Without any glyphs the checks in the loop would pass without testing anything.
        EXPECT_GT(glyph_vertices, 0u);
    }
}

}  // namespace
