// The toolkit's tables, and the loading and release of the resources that the HUD's elements share.

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Random.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

// Fills the static tables that the HUD's drawing and sound calls index, and later hands back what
// was borrowed. LoadResources takes fonts, textures, localised words and sounds from the engine,
// by way of key tables whose order must match the numbers that index them. A font's spacing is
// changed as it loads and put back by ReleaseResources, so each load needs a release before the
// next one. What fails to load stays null, and PlaySound and LoopSound pass over a cue without a
// sound. Those two also share a looping flag, which keeps a one-shot from cutting into a loop.
ZELK_REGISTER_ABSTRACT(iiHUDElement);

namespace {

using sSprite = iiHUDElement::sSprite;

// How one sheet is asked for and sampled. LoadResources uses the request, while the address and
// filter are already copied when m_textures is built, before a graphics device is needed.
struct sTextureSetting {
    const char* request;
    FcRenderTypes::eTextureAddress address;
    FcRenderTypes::eTextureFilter filter;
};

// Indexed by the TX_ values, so the rows must keep that order. A row too many does not compile,
// but a missing one would quietly become a null request with zeroed settings.
constexpr std::array<sTextureSetting, iiHUDElement::TX_Count> kTextureSettings{{
    {"texture:/images/hud/sprites", FcRenderTypes::TA_Clamp, FcRenderTypes::TF_None},
    {"texture:/images/hud/lcd", FcRenderTypes::TA_Tile, FcRenderTypes::TF_None},
    {"texture:/images/hud/reticle", FcRenderTypes::TA_Clamp, FcRenderTypes::TF_Linear},
    {"texture:/images/hud/tri", FcRenderTypes::TA_Clamp, FcRenderTypes::TF_Linear},
}};

// Indexed by the cue number that PlaySound and LoopSound take. A new cue needs its request at the
// matching place, since a missing one compiles as a null pointer.
constexpr std::array<const char*, iiHUDElement::AC_Count> kSoundRequests{
    "sound:/audio/hud/valid_input",     "sound:/audio/hud/invalid_input", "sound:/audio/hud/target_changed",
    "sound:/audio/hud/missile_warning", "sound:/audio/hud/klaxon",        "sound:/audio/hud/ping",
};

// By sim type. Aliens share the unknown short word.
constexpr std::array<const char*, iiHUDElement::kTypeCount> kTypeKeys{
    "hud_type_unknown",
    "hud_type_star",
    "hud_type_planet",
    "hud_type_nebula",
    "hud_type_waypoint",
    "hud_type_lpoint",
    "hud_type_probe",
    "hud_type_weapon",
    "hud_type_missile",
    "hud_type_mine",
    "hud_type_dolly",
    "hud_type_asteroid",
    "hud_type_cargo_pod",
    "hud_type_gunstar",
    "hud_type_station",
    "hud_type_biobomber",
    "hud_type_drone",
    "hud_type_waldo",
    "hud_type_command_section",
    "hud_type_utility",
    "hud_type_passenger",
    "hud_type_fighter",
    "hud_type_tug",
    "hud_type_patcom",
    "hud_type_interceptor",
    "hud_type_corvette",
    "hud_type_freighter",
    "hud_type_destroyer",
    "hud_type_cruiser",
    "hud_type_carrier",
    "hud_type_unknown",
    "hud_type_power_up",
};

// In step with kTypeKeys, entry for entry, since one type number indexes both. Entry 30 has a long
// word of its own here, where the short table repeats the unknown one.
constexpr std::array<const char*, iiHUDElement::kTypeCount> kLongTypeKeys{
    "hud_long_type_unknown",
    "hud_long_type_star",
    "hud_long_type_planet",
    "hud_long_type_nebula",
    "hud_long_type_waypoint",
    "hud_long_type_lpoint",
    "hud_long_type_probe",
    "hud_long_type_weapon",
    "hud_long_type_missile",
    "hud_long_type_mine",
    "hud_long_type_dolly",
    "hud_long_type_asteroid",
    "hud_long_type_cargo_pod",
    "hud_long_type_gunstar",
    "hud_long_type_station",
    "hud_long_type_biobomber",
    "hud_long_type_drone",
    "hud_long_type_waldo",
    "hud_long_type_command_section",
    "hud_long_type_utility",
    "hud_long_type_passenger",
    "hud_long_type_fighter",
    "hud_long_type_tug",
    "hud_long_type_patcom",
    "hud_long_type_interceptor",
    "hud_long_type_corvette",
    "hud_long_type_freighter",
    "hud_long_type_destroyer",
    "hud_long_type_cruiser",
    "hud_long_type_carrier",
    "hud_long_type_alien",
    "hud_long_type_power_up",
};

// Indexed by the CT_ values; LoadResources writes the words to the same places in m_contact_texts.
constexpr std::array<const char*, iiHUDElement::CT_Count> kContactKeys{
    "hud_contact",           "hud_contacts", "hud_no_contacts", "hud_unknown_contact", "hud_outsystem_range",
    "hud_outsystem_range_5", "hud_offline",  "hud_destroyed",   "hud_enemy",
};

/// The letter whose cell sets the pitch of the fixed-pitch font.
constexpr char kPitchCharacter = 'M';

/// The kerning that each font had before the HUD took it, by record. The fonts are shared with the menus and pages,
/// which would otherwise keep the HUD's tighter spacing for as long as the game runs, once it has flown.
std::array<int32_t, iiHUDElement::F_Count>& KerningBeforeTheHUD() {
    // Static within the function, so it is ready at the first call whatever the order in which
    // other statics are set up. ReleaseResources reads an entry only if its font is loaded, so the
    // 0 of a font that failed is not applied.
    static std::array<int32_t, iiHUDElement::F_Count> kerning{};
    return kerning;
}

// Loads one font and works out the measures that the text methods lay out by. On failure the font
// stays null, which those methods test for, and the measures and the kept kerning are left as they
// were.
void LoadFont(iiHUDElement::sFont& record, int32_t& kerning_before) {
    record.font = FcResourceManager::Instance().Load<FcFont>(record.request);
    if (!record.font) {
        FDebugTraceEngine(kTraceWarning, "HUD font %s did not load\n", record.request.CString());
        return;
    }
    // The advance is the pitch letter's cell plus the record's spacing: a cell of 9 with a spacing
    // of -1 gives 8 a letter. Without that glyph the cell counts as 0 and the advance is the
    // spacing alone; FitText returns its text uncut when that is not above 0.
    const FcGlyph* glyph = record.font->GetGlyph(kPitchCharacter);
    const float cell = glyph ? glyph->Advance() : 0;
    record.advance = cell + record.spacing;
    record.line_height = float(record.font->FontHeight());
    // This has to be read before the next line overwrites it. For the same reason a second load
    // without a release between would record the HUD's own kerning as the earlier one.
    kerning_before = record.font->AdditionalFontKern();
    // The engine's kerning is a whole number, so a fraction in the spacing is lost here, while
    // record.advance keeps it.
    record.font->SetAdditionalFontKern(FTruncate(record.spacing));
}

}  // namespace

// Takes the rectangle in texels and keeps its edges as shares of the sheet, for use as texture
// coordinates. Width, height and hot spot stay in texels, which AddSprite uses as screen units. A
// sprite at x 231 and 16 wide runs from 231 / kSheetSize to 247 / kSheetSize.
iiHUDElement::sSprite::sSprite(float x, float y, float w, float h, float hx, float hy, uint32_t tex)
    : width(w),
      height(h),
      hot_x(hx),
      hot_y(hy),
      left(x / kSheetSize),
      top(y / kSheetSize),
      right((x + w) / kSheetSize),
      bottom((y + h) / kSheetSize),
      texture(tex) {}

// Built before the program's main code runs, with sampling settings but no images. It can read
// kTextureSettings that early because that table is a compile-time constant. LoadResources and
// ReleaseResources then change only the image.
std::array<FcRenderTypes::sTexture, iiHUDElement::TX_Count> iiHUDElement::m_textures = [] {
    std::array<FcRenderTypes::sTexture, TX_Count> textures;
    for (uint32_t i = 0; i < TX_Count; ++i) {
        textures[i].m_address_u = textures[i].m_address_v = kTextureSettings[i].address;
        textures[i].m_filter = kTextureSettings[i].filter;
    }
    return textures;
}();

std::array<iiHUDElement::sSound, iiHUDElement::AC_Count> iiHUDElement::m_sounds;
std::array<FcString, iiHUDElement::kTypeCount> iiHUDElement::m_type_texts;
std::array<FcString, iiHUDElement::kTypeCount> iiHUDElement::m_long_type_texts;
std::array<FcString, iiHUDElement::CT_Count> iiHUDElement::m_contact_texts;
// All 0 until LoadResources draws the factors.
std::array<float, iiHUDElement::kFlickerCount> iiHUDElement::m_flicker{};

// Texel x, y, width, height, hot spot x, y and texture, for every sprite on the sheets. Icons of 32 texels sit
// 33 apart; 87 starts one texel late and overlaps its neighbour, as the sheet has always been cut.
const std::array<sSprite, iiHUDElement::SP_Count> iiHUDElement::m_sprites{{
    {0, 0, 1, 1, 0, 0, 0},          {0, 0, 16, 16, 16, 16, 0},     {17, 0, 16, 16, 16, 16, 0},
    {51, 0, 16, 16, 7.5f, 7.5f, 0}, {43, 17, 8, 8, 8, 8, 0},       {52, 17, 8, 8, 4, 4, 0},
    {171, 0, 16, 16, 8, 8, 0},      {0, 17, 4, 8, 0, 4, 0},        {5, 17, 4, 8, 0, 4, 0},
    {93, 0, 8, 16, 0, 8, 0},        {102, 0, 8, 16, 0, 8, 0},      {124, 0, 9, 18, 0, 9, 0},
    {134, 0, 9, 18, 0, 9, 0},       {231, 125, 16, 32, 0, 16, 0},  {231, 92, 10, 32, 0, 16, 0},
    {102, 17, 8, 6, 0, 3, 0},       {144, 0, 9, 11, 0, 9, 0},      {242, 92, 10, 20, 0, 0, 0},
    {231, 92, 10, 16, 0, 16, 0},    {34, 0, 16, 16, 13, 8, 0},     {68, 0, 11, 11, 5.5f, 5.5f, 0},
    {0, 26, 32, 32, 16, 16, 0},     {33, 26, 32, 32, 16, 16, 0},   {99, 26, 32, 32, 16, 16, 0},
    {66, 26, 32, 32, 16, 16, 0},    {132, 26, 32, 32, 16, 16, 0},  {132, 92, 32, 32, 16, 16, 0},
    {66, 125, 32, 32, 16, 16, 0},   {99, 125, 32, 32, 16, 16, 0},  {132, 125, 32, 32, 16, 16, 0},
    {165, 125, 32, 32, 16, 16, 0},  {165, 26, 32, 32, 16, 16, 0},  {198, 26, 32, 32, 16, 16, 0},
    {198, 92, 32, 32, 16, 16, 0},   {33, 92, 32, 32, 16, 16, 0},   {66, 92, 32, 32, 16, 16, 0},
    {198, 125, 32, 32, 16, 16, 0},  {198, 158, 32, 32, 16, 16, 0}, {10, 17, 7, 8, 3, 1, 0},
    {18, 17, 7, 8, 3, 7, 0},        {231, 26, 16, 32, 16, 16, 0},  {248, 26, 4, 32, 0, 16, 0},
    {231, 59, 16, 32, 15, 16, 0},   {248, 59, 4, 32, 0, 16, 0},    {33, 59, 32, 32, 16, 16, 0},
    {66, 59, 32, 32, 16, 16, 0},    {99, 59, 32, 32, 16, 16, 0},   {99, 92, 32, 32, 16, 16, 0},
    {0, 59, 32, 32, 16, 16, 0},     {0, 92, 32, 32, 16, 16, 0},    {132, 59, 32, 32, 16, 16, 0},
    {165, 92, 32, 32, 16, 16, 0},   {165, 59, 32, 32, 16, 16, 0},  {198, 59, 32, 32, 16, 16, 0},
    {33, 125, 32, 32, 16, 16, 0},   {0, 125, 32, 32, 16, 16, 0},   {0, 158, 32, 32, 16, 16, 0},
    {33, 158, 32, 32, 16, 16, 0},   {99, 158, 32, 32, 16, 16, 0},  {66, 158, 32, 32, 16, 16, 0},
    {231, 226, 24, 24, 12, 12, 0},  {165, 158, 32, 32, 16, 16, 0}, {0, 191, 32, 32, 16, 16, 0},
    {33, 191, 32, 32, 16, 16, 0},   {198, 191, 32, 32, 16, 16, 0}, {66, 191, 32, 32, 16, 16, 0},
    {99, 191, 32, 32, 16, 16, 0},   {132, 191, 32, 32, 16, 16, 0}, {165, 191, 32, 32, 16, 16, 0},
    {0, 224, 32, 32, 16, 16, 0},    {66, 224, 32, 32, 16, 16, 0},  {231, 158, 16, 16, 8, 8, 0},
    {231, 175, 16, 16, 8, 8, 0},    {231, 192, 16, 16, 8, 8, 0},   {231, 209, 16, 16, 8, 8, 0},
    {231, 226, 16, 16, 8, 8, 0},    {111, 0, 9, 18, 9, 9, 0},      {121, 0, 2, 18, 0, 9, 0},
    {99, 224, 32, 32, 16, 16, 0},   {33, 224, 32, 32, 16, 16, 0},  {188, 0, 16, 16, 15, 15, 0},
    {205, 0, 16, 16, 0, 15, 0},     {239, 0, 16, 16, 15, 0, 0},    {222, 0, 16, 16, 0, 0, 0},
    {32, 17, 5, 5, 2, 2, 0},        {26, 17, 5, 5, 2, 2, 0},       {132, 224, 32, 32, 16, 16, 0},
    {166, 224, 32, 32, 16, 16, 0},  {198, 224, 32, 32, 16, 16, 0}, {132, 158, 32, 32, 16, 16, 0},
    {0, 0, 170, 170, 84, 84, 2},    {85, 0, 85, 85, 0, 85, 2},     {186, 0, 70, 70, 70, 0, 2},
    {0, 186, 70, 70, 0, 70, 2},     {186, 80, 70, 70, 70, 0, 2},   {171, 171, 85, 85, 85, 85, 2},
    {75, 171, 85, 85, 85, 85, 2},
}};

// Both arrays must hold at least `count` entries, as nothing here checks them. The words are
// looked up at the time of the call, so a change of language reaches a table only when its lookup
// runs again.
void iiHUDElement::LocaliseTable(uint32_t count, const char* const* keys, FcString* out) {
    for (uint32_t i = 0; i < count; ++i)
        out[i] = FcLocalisedText::Instance().Field(keys[i]);
}

// The groups load independently: a font or texture that fails is traced and the rest goes on, and
// without a graphics or sound device only that device's part is skipped.
void iiHUDElement::LoadResources() {
    for (uint32_t i = 0; i < F_Count; ++i)
        LoadFont(m_fonts[i], KerningBeforeTheHUD()[i]);

    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance()) {
        for (uint32_t i = 0; i < TX_Count; ++i) {
            m_textures[i].SetImage(device->LoadTexture(kTextureSettings[i].request, "", FcRenderTypes::TT_Colour,
                                                       FcRenderTypes::TQ_High, false));
            // A sheet without an image keeps its place in the table. DrawCappedBar allows for this
            // by taking its texel size from kSheetSize instead of the image's width.
            if (!m_textures[i].Image())
                FDebugTraceEngine(kTraceWarning, "HUD texture %s did not load\n", kTextureSettings[i].request);
        }
    }

    LocaliseTable(kTypeCount, kTypeKeys.data(), m_type_texts.data());
    LocaliseTable(kTypeCount, kLongTypeKeys.data(), m_long_type_texts.data());
    LocaliseTable(CT_Count, kContactKeys.data(), m_contact_texts.data());

    if (FiSoundDevice* device = FiSoundDevice::Instance()) {
        for (uint32_t i = 0; i < AC_Count; ++i) {
            m_sounds[i].sound = device->CreateSound(FiSoundDevice::eKind::Plain, kSoundRequests[i]);
            // The new sound is not playing yet. A flag left at 1 would make LoopSound take it as
            // started and PlaySound refuse it.
            m_sounds[i].looping = 0;
        }
    }

    // Spreads the factors between kLeastFlicker and full: if the least were 0.8, a random fraction
    // of 0.5 would give 0.9. Each load draws them afresh.
    for (float& factor : m_flicker)
        factor = kLeastFlicker + (1 - kLeastFlicker) * FnRandom::Fraction();
}

// Undoes LoadResources for fonts, images and sounds. The localised words, the flicker factors and
// the fonts' measures stay as they are.
void iiHUDElement::ReleaseResources() {
    for (uint32_t i = 0; i < F_Count; ++i) {
        // The spacing must go back while the pointer is still held, since the font itself lives on
        // for its other users. On a second release the pointers are already null, so the kerning
        // is not touched again.
        if (m_fonts[i].font)
            m_fonts[i].font->SetAdditionalFontKern(KerningBeforeTheHUD()[i]);
        m_fonts[i].font = nullptr;
    }
    for (FcRenderTypes::sTexture& texture : m_textures)
        texture.SetImage(nullptr);
    for (sSound& sound : m_sounds) {
        sound.sound.reset();
        sound.looping = 0;
    }
}

// Plays a cue once from its start. Each cue has a single sound, so a repeat cuts off the one still
// playing rather than overlapping it.
void iiHUDElement::PlaySound(uint32_t cue, float pitch, float volume) {
    // The range test has to come first, as the others index the table with the cue. A looping cue
    // is left alone, because stopping it here would silence it while its flag still said that it
    // was running.
    if (cue >= AC_Count || !m_sounds[cue].sound || m_sounds[cue].looping != 0)
        return;
    FiSound& sound = *m_sounds[cue].sound;
    if (sound.IsPlaying())
        sound.Stop();
    sound.SetPitch(pitch);
    sound.SetVolume(volume);
    sound.Play(false);
}

// Acts only when the state changes, so it may be called every frame with the wanted state: on, on,
// off makes one Play and one Stop. It sets neither pitch nor volume.
void iiHUDElement::LoopSound(uint32_t cue, bool on) {
    if (cue >= AC_Count || !m_sounds[cue].sound)
        return;
    sSound& entry = m_sounds[cue];
    if (on && entry.looping == 0) {
        entry.sound->Play(true);
        entry.looping = 1;
    } else if (!on && entry.looping != 0) {
        entry.sound->Stop();
        entry.looping = 0;
    }
}
