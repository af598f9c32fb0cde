/*
 * Feeds a recipe's steps in order to one builder, which holds named materials, named outlines and
 * at most one open loft. Sections only collect rings; their surface goes into the materials' parts
 * once the loft is finished, at the next loft, the next outline or the end. Whatever a step names
 * must therefore be defined by an earlier step. The open loft points into the builder's maps and
 * at its own starting step, so the recipe's steps must stay in place until the build is over.
 */
#include "tools/bake/MeshRecipe.h"

#include <cmath>

#include "tools/bake/Loft.h"

namespace {

using FtOutline = std::vector<FcPoint<float>>;

constexpr uint32_t kMostSides = 256;

/// Where an outline's two coordinates point.
struct sAxes {
    FcVector across;
    FcVector up;
};

// In each entry the cross product of `across` and `up` points against the direction in which
// sections follow each other (+z, -x and -y), so bands wind the same way along all three. That is
// why "y" needs the minus sign.
const std::map<std::string, sAxes> kAxesAlong = {
    {"x", {FcVector::AxisZ(), FcVector::AxisY()}},
    {"y", {FcVector::AxisZ(), -FcVector::AxisX()}},
    {"z", {FcVector::AxisX(), FcVector::AxisY()}},
};

/// What an argument names. Null, failing the step, when the table has no such entry.
template <typename Table>
auto* LookUp(Table& table, FtStep& step, const std::string& argument, const std::optional<std::string>& fallback = {}) {
    // A missing argument fails the step here and gives an empty name. The "unknown" failure below
    // can't replace that message, as a step keeps its first one.
    const std::string name = step.Text(argument, fallback);
    const auto found = table.find(name);
    if (found == table.end())
        step.Fail("unknown " + argument + " \"" + name + "\"");
    return found == table.end() ? nullptr : &found->second;
}

// An absent image is no mistake and gives an empty name; base=hull gives "hull.ztc".
std::string ImageFile(FtStep& step, const std::string& argument) {
    return step.Has(argument) ? step.Text(argument) + ".ztc" : "";
}

class cMeshBuilder {
public:
    void Take(FtStep& step) {
        if (step.Command() == "material")
            DefineMaterial(step);
        else if (step.Command() == "outline")
            DefineOutline(step);
        else if (step.Command() == "loft")
            StartLoft(step);
        else if (step.Command() == "section")
            AddSection(step);
        else
            step.Fail("unknown command \"" + step.Command() + "\"");
    }

    FcModelWriter Finish() {
        FinishLoft();
        FcModelWriter model;
        // Parts come out sorted by material name, not in recipe order. A material that no band
        // used gets no part.
        for (const auto& [name, material] : m_materials) {
            if (!material.part.vertices.empty())
                model.AddPart({}) = material.part;
        }
        return model;
    }

private:
    struct sMaterial {
        FcModelWriter::sPart part;
        float tile = 0;
    };

    struct sOpenLoft {
        FtStep* start = nullptr;
        const FtOutline* outline = nullptr;
        const sAxes* axes = nullptr;
        sMaterial* material = nullptr;
        FcVector origin;
        bool mirror = false;
        FcLoft skin{};
        std::vector<sMaterial*> section_materials{};
    };

    void DefineMaterial(FtStep& step) {
        // Defining a name again changes its settings but keeps the vertices it has gathered. A
        // loft still open then uses the new `tile`, which is read when the loft is finished.
        sMaterial& material = m_materials[step.Text("name")];
        material.tile = step.Number("tile", 0);
        // A tiled image has to repeat beyond its edges, so clamping is only for materials without
        // a positive `tile`.
        const uint32_t flags = FcModelWriter::kFiltered | (material.tile > 0 ? 0u : FcModelWriter::kClamp);
        material.part.material = {.name = step.Text("name"),
                                  .alpha = step.Number("alpha", 1),
                                  .base = {.texture = ImageFile(step, "base"), .flags = flags},
                                  .reflection = {.value = step.Has("environment") ? 1.0f : 0.0f,
                                                 .texture = ImageFile(step, "shine"),
                                                 .flags = flags},
                                  .glow = {.texture = ImageFile(step, "glow"), .flags = flags},
                                  .environment_map = ImageFile(step, "environment")};
    }

    void DefineOutline(FtStep& step) {
        // The step may overwrite the outline that the open loft points to, and rings with
        // different numbers of points could then end up in one skin.
        FinishLoft();
        FtOutline outline = step.Has("points") ? step.Pairs("points") : FtOutline();
        const uint32_t sides = step.Count("sides", kMostSides, 0);
        for (uint32_t side = 0; side < sides; ++side) {
            // The half step lays a flat side on top: sides=4 gives angles of 45, 135, 225 and 315
            // degrees, an upright square. Sine first and cosine second makes the order clockwise.
            const float angle = kTwoPi * (float(side) + 0.5f) / float(sides);
            outline.emplace_back(std::sin(angle), std::cos(angle));
        }
        if (outline.size() < 3)
            step.Fail("an outline needs three or more points");
        // Stored even after the failure above, so that lofts naming it don't fail as well.
        m_outlines[step.Text("name")] = outline;
    }

    void StartLoft(FtStep& step) {
        FinishLoft();
        const sOpenLoft loft{.start = &step,
                             .outline = LookUp(m_outlines, step, "outline"),
                             .axes = LookUp(kAxesAlong, step, "along", "z"),
                             .material = LookUp(m_materials, step, "material"),
                             .origin = step.Vector("at", FcVector()),
                             .mirror = step.Count("mirror", 1, 0) == 1};
        // After a failed look-up no loft is open, and the sections that follow fail too.
        if (loft.outline && loft.axes && loft.material)
            m_loft = loft;
    }

    void AddSection(FtStep& step) {
        if (!m_loft)
            return step.Fail("a section needs a loft");
        sMaterial* material = step.Has("material") ? LookUp(m_materials, step, "material") : m_loft->material;
        if (!material)
            return;

        const FcVector centre = m_loft->origin + step.Vector("at");
        const FcPoint<float> size = step.Pair("size");
        FcLoft::sRing ring{.v = step.Number("v", 0)};
        // With size=2,3 the outline point (0.5, 1) lands 1 along `across` and 3 along `up` from
        // the centre.
        for (const FcPoint<float>& point : *m_loft->outline)
            ring.points.push_back(centre + m_loft->axes->across * (point.x * size.x) +
                                  m_loft->axes->up * (point.y * size.y));
        m_loft->skin.AddRing(std::move(ring));
        // Has to stay in step with the rings: entry n belongs to the band from ring n - 1 to ring
        // n.
        m_loft->section_materials.push_back(material);
    }

    void FinishLoft() {
        if (!m_loft)
            return;
        // Three sections make two bands. The first section's material gets no band here, and a
        // loft with a single section adds nothing.
        for (size_t section = 1; section < m_loft->section_materials.size(); ++section) {
            sMaterial& material = *m_loft->section_materials[section];
            m_loft->skin.AddBand(section - 1, material.tile, false, material.part);
            if (m_loft->mirror)
                m_loft->skin.AddBand(section - 1, material.tile, true, material.part);
            // Counts all that the material has gathered, earlier lofts included. The error goes to
            // the line of the loft that passes the limit, not to a section.
            if (material.part.vertices.size() > UINT16_MAX)
                m_loft->start->Fail("too many vertices of one material");
        }
        m_loft.reset();
    }

    // Entries of a std::map keep their address while others are added, which the open loft's
    // pointers rely on.
    std::map<std::string, sMaterial> m_materials;
    std::map<std::string, FtOutline> m_outlines;
    std::optional<sOpenLoft> m_loft;
};

}  // namespace

FcModelWriter FBuildMesh(FcRecipe& recipe) {
    cMeshBuilder builder;
    // By reference, so that failures are stored in the recipe itself, where Errors finds them.
    for (FtStep& step : recipe.Steps())
        builder.Take(step);
    return builder.Finish();
}
