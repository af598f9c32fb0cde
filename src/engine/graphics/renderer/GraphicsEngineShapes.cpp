// Lines of any width with soft edges, and the rectangles and curves made of them.

#include <cmath>
#include <optional>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Approximate.h"

namespace {

using FtPoint = FcPoint<float>;

constexpr float kShapeZ = 0.5f;
/// A curve is halved at most this often, which bounds it to 1024 chords.
constexpr int kMostHalvings = 10;
/// An ellipse whose ends are no further apart than this, in x and in y, is closed.
constexpr float kClosingGap = 0.5f;
constexpr int kMostTurnsStepped = 64;

float Dot(const FtPoint& a, const FtPoint& b) {
    return a.x * b.x + a.y * b.y;
}

FtPoint Unit(const FtPoint& v) {
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length};
}

FtPoint PointAt(const float* points, size_t index) {
    return {points[2 * index], points[2 * index + 1]};
}

void Append(FcArray<float>& points, const FtPoint& point) {
    points.Add(point.x);
    points.Add(point.y);
}

uint32_t SegmentCount(const FcArray<float>& points) {
    return points.Count() / 2 - 1;
}

/// Nothing for a segment without length.
std::optional<FtPoint> SegmentNormal(const float* points, uint32_t segment) {
    const FtPoint along = PointAt(points, segment + 1) - PointAt(points, segment);
    if (Dot(along, along) == 0)
        return std::nullopt;
    return Unit({along.y, -along.x});
}

/// Half the vector from a joint that reaches 1 along both normals. A line that turns straight back has none, and
/// is cut square.
FtPoint HalfMitre(const FtPoint& before, const FtPoint& after) {
    const FtPoint sum = before + after;
    const float length_squared = Dot(sum, sum);
    if (length_squared < kTolerance)
        return after * 0.5f;
    return {sum.x / length_squared, sum.y / length_squared};
}

std::array<float, 10> Outline(float x1, float y1, float x2, float y2) {
    return {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
}

/// How far `point` lies from the line through a and b, squared and rounded down.
float SquaredDeviation(const FtPoint& a, const FtPoint& b, const FtPoint& point) {
    const FtPoint chord = b - a;
    const bool has_direction = std::abs(chord.x) >= kTolerance || std::abs(chord.y) >= kTolerance;
    const FtPoint direction = has_direction ? Unit(chord) : FtPoint();
    const FtPoint away = point - (a + direction * Dot(point - a, direction));
    return std::trunc(Dot(away, away));
}

struct sCurveNode {
    FtPoint point;
    float parameter = 0;
};

/// Appends the ends of the chords from a to b. The whole curve is always halved, since its ends may coincide.
template <typename Curve>
void Subdivide(const Curve& curve, const sCurveNode& a, const sCurveNode& b, float tolerance_squared, int halvings,
               FcArray<float>& points) {
    const float parameter = (a.parameter + b.parameter) / 2;
    const sCurveNode middle{curve(parameter), parameter};
    if (halvings == 0 ||
        (halvings < kMostHalvings && SquaredDeviation(a.point, b.point, middle.point) > tolerance_squared)) {
        Subdivide(curve, a, middle, tolerance_squared, halvings + 1, points);
        Subdivide(curve, middle, b, tolerance_squared, halvings + 1, points);
    } else {
        Append(points, b.point);
    }
}

template <typename Curve>
void Flatten(const Curve& curve, float from, float to, float tolerance_squared, FcArray<float>& points) {
    const sCurveNode start{curve(from), from};
    points.Clear();
    Append(points, start.point);
    Subdivide(curve, start, {curve(to), to}, tolerance_squared, 0, points);
}

/// Moves the end angle past the start a turn at a time, since the rounding of each step decides where the curve
/// ends. Angles that are many turns apart, or too large for a turn to move, get the rest in one step.
float EndAfterStart(float from, float to) {
    for (int turns = 0; to <= from && turns < kMostTurnsStepped; ++turns)
        to += kTwoPi;
    if (to <= from)
        to += (std::floor((from - to) / kTwoPi) + 1) * kTwoPi;
    return to;
}

void FlattenEllipse(const FtPoint& centre, const FtPoint& radii, float from, float to, float tolerance_squared,
                    FcArray<float>& points) {
    to = EndAfterStart(from, to);
    const auto ellipse = [&](float angle) {
        return centre + FtPoint(std::sin(angle) * radii.x, -std::cos(angle) * radii.y);
    };
    Flatten(ellipse, from, to, tolerance_squared, points);
}

/// Closes a flattened ellipse exactly if it all but closes, and otherwise doubles its end points.
void FinishOutline(FcArray<float>& points) {
    const FtPoint first = PointAt(points.Data(), 0);
    const FtPoint last = PointAt(points.Data(), SegmentCount(points));
    if (std::abs(last.x - first.x) <= kClosingGap && std::abs(last.y - first.y) <= kClosingGap) {
        points.SetSize(points.Count() - 2);
        Append(points, first);
    } else {
        points.Insert(0, first.y);
        points.Insert(0, first.x);
        Append(points, last);
    }
}

void AddPoint(FcGraphicsEngine& engine, const FtPoint& point) {
    engine.AddVertex(point.x, point.y, kShapeZ);
}

/// With an alpha of its own, which the global alpha scales.
void AddPoint(FcGraphicsEngine& engine, const FtPoint& point, float alpha) {
    FcGraphicsEngine::sVertex vertex{point.x, point.y, kShapeZ, engine.VertexState()};
    vertex.state.alpha = alpha * engine.GlobalAlpha();
    engine.AddVertex(vertex);
}

}  // namespace

void FcGraphicsEngine::DrawLine(float x1, float y1, float x2, float y2, float alpha1, float alpha2) {
    const FtPoint from(x1, y1);
    const FtPoint to(x2, y2);
    if (m_line_width == 1 && m_line_fade_width == 0) {
        Begin(PT_Lines);
        AddPoint(*this, from);
        AddPoint(*this, to);
        End();
        return;
    }

    const FtPoint normal(y2 - y1, x1 - x2);
    if (!(Dot(normal, normal) > 0))
        return;
    const float length = FApproxSqrt(Dot(normal, normal));
    const FtPoint edge = normal * (m_line_width / 2 / length);

    Begin(PT_TriangleStrip);
    if (m_line_fade_width == 0) {
        for (const FtPoint& corner : {from - edge, from + edge, to - edge, to + edge})
            AddPoint(*this, corner);
    } else {
        const float alpha = VertexState().alpha;
        const FtPoint fringe = normal * (m_line_fade_width / 2 / length);
        // The far end first, then the near one, across the line from one outer edge to the other.
        const auto add_rung = [&](const FtPoint& end, const FtPoint& start, float rung_alpha) {
            AddPoint(*this, end, rung_alpha * alpha2);
            AddPoint(*this, start, rung_alpha * alpha1);
        };
        add_rung(to - edge - fringe, from - edge - fringe, 0);
        add_rung(to - edge, from - edge, alpha);
        add_rung(to + edge, from + edge, alpha);
        add_rung(to + edge + fringe, from + edge + fringe, 0);
        SetAlpha(alpha);
    }
    End();
}

void FcGraphicsEngine::DrawLines(const float* points, uint32_t segments) {
    if (m_line_width == 1 && m_line_fade_width == 0) {
        Begin(PT_LineStrip);
        for (uint32_t index = 0; index <= segments; ++index)
            AddPoint(*this, PointAt(points, index));
        End();
        return;
    }

    const float alpha = VertexState().alpha;
    if (m_line_fade_width == 0)
        return RenderLines(points, segments, alpha, alpha, 0, m_line_width);

    const float fade_offset = (m_line_fade_width + m_line_width) / 2;
    RenderLines(points, segments, 0, alpha, fade_offset, m_line_fade_width);
    RenderLines(points, segments, alpha, alpha, 0, m_line_width);
    RenderLines(points, segments, alpha, 0, -fade_offset, m_line_fade_width);
    SetAlpha(alpha);
}

void FcGraphicsEngine::RenderLines(const float* points, uint32_t segments, float alpha_plus, float alpha_minus,
                                   float offset, float width) {
    // Repeated points are passed over, at the ends as everywhere else.
    std::optional<FtPoint> first;
    std::optional<FtPoint> last;
    for (uint32_t index = 0; index < segments && !first; ++index)
        first = SegmentNormal(points, index);
    for (uint32_t index = segments; index > 0 && !last; --index)
        last = SegmentNormal(points, index - 1);
    if (!first || !last)
        return;

    const bool closed = PointAt(points, 0) == PointAt(points, segments);
    FtPoint previous = closed ? *last : *first;
    const auto add_joint = [&](uint32_t index, const FtPoint& normal) {
        const FtPoint half_mitre = HalfMitre(std::exchange(previous, normal), normal);
        const FtPoint centre = PointAt(points, index) + half_mitre * 2 * offset;
        AddPoint(*this, centre - half_mitre * width, alpha_minus);
        AddPoint(*this, centre + half_mitre * width, alpha_plus);
    };

    Begin(PT_TriangleStrip);
    for (uint32_t index = 0; index < segments; ++index) {
        if (const std::optional<FtPoint> normal = SegmentNormal(points, index))
            add_joint(index, *normal);
    }
    add_joint(segments, closed ? *first : *last);
    End();
}

void FcGraphicsEngine::RenderOuterFade(const float* points, uint32_t segments, float offset) {
    const float alpha = VertexState().alpha;
    RenderLines(points, segments, 0, alpha, offset, m_line_fade_width);
    SetAlpha(alpha);
}

void FcGraphicsEngine::DrawRect(float x1, float y1, float x2, float y2) {
    DrawLines(Outline(x1, y1, x2, y2).data(), 4);
}

void FcGraphicsEngine::DrawFilledRect(float x1, float y1, float x2, float y2) {
    const float margin = m_line_width / 2;
    Begin(PT_TriangleStrip);
    AddPoint(*this, {x1 - margin, y2 + margin});
    AddPoint(*this, {x1 - margin, y1 - margin});
    AddPoint(*this, {x2 + margin, y2 + margin});
    AddPoint(*this, {x2 + margin, y1 - margin});
    End();
    if (m_line_fade_width != 0)
        RenderOuterFade(Outline(x1, y1, x2, y2).data(), 4, (m_line_fade_width + m_line_width) / 2);
}

void FcGraphicsEngine::DrawArc(float x1, float y1, float tx1, float ty1, float x2, float y2, float tx2, float ty2) {
    const FtPoint from(x1, y1);
    const FtPoint to(x2, y2);
    if (from == to)
        return;

    const FtPoint reach(2 * std::abs(x2 - x1), 2 * std::abs(y2 - y1));
    const FtPoint leaving(reach.x * tx1, reach.y * ty1);
    const FtPoint arriving(reach.x * tx2, reach.y * ty2);
    const auto hermite = [&](float t) {
        const float t2 = t * t;
        const float t3 = t2 * t;
        return from * (2 * t3 - 3 * t2 + 1) + leaving * (t3 - 2 * t2 + t) + to * (3 * t2 - 2 * t3) +
               arriving * (t3 - t2);
    };
    Flatten(hermite, 0, 1, m_chord_tolerance_squared, m_curve);
    DrawLines(m_curve.Data(), SegmentCount(m_curve));
}

void FcGraphicsEngine::DrawArc(float x1, float y1, float angle1, float x2, float y2, float angle2) {
    DrawArc(x1, y1, std::sin(angle1), -std::cos(angle1), x2, y2, std::sin(angle2), -std::cos(angle2));
}

void FcGraphicsEngine::DrawEllipse(float cx, float cy, float rx, float ry, float angle1, float angle2) {
    FlattenEllipse({cx, cy}, {rx, ry}, angle1, angle2, m_chord_tolerance_squared, m_curve);
    FinishOutline(m_curve);
    DrawLines(m_curve.Data(), SegmentCount(m_curve));
}

void FcGraphicsEngine::DrawFilledEllipse(float cx, float cy, float rx, float ry, float angle1, float angle2) {
    const float margin = m_line_width / 2;
    FlattenEllipse({cx, cy}, {rx + margin, ry + margin}, angle1, angle2, m_chord_tolerance_squared, m_curve);

    Begin(PT_TriangleFan);
    AddPoint(*this, {cx, cy});
    for (uint32_t index = 0; index <= SegmentCount(m_curve); ++index)
        AddPoint(*this, PointAt(m_curve.Data(), index));
    End();

    if (m_line_fade_width != 0) {
        FinishOutline(m_curve);
        RenderOuterFade(m_curve.Data(), SegmentCount(m_curve), m_line_fade_width / 2);
    }
}
