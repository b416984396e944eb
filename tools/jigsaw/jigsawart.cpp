// nf_jigsawart: draws the jigsaw pictures from seeds. For every line "id motif seed" of the
// picture list it writes jigsaw_img_<id>.svg (the silhouette shown on the board before the puzzle
// is solved) and jigsaw_img_c<id>.svg (the finished picture the pieces are cut from). Both are
// made from one outline, and the finished picture fills the whole outline before its details, so
// it is opaque wherever the silhouette's body is.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A SplitMix64 generator: the state moves on by a fixed step and the output is a scrambled copy of
// it. The whole sequence follows from the seed, without the standard distributions, whose results
// may differ between library implementations.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        // The state is advanced before it is mixed, so the value set by the constructor is not
        // itself used for output. Overflow is intended here: unsigned arithmetic wraps at 64 bits.
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift keeps the upper 53 bits, as many as a double holds exactly, and the divisor is 2
    // to the power 53, so the fraction is at least 0 and below 1. A fraction of one half turns
    // Uniform(400, 440) into 420.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Both ends can come up: Int(2, 4) takes the remainder by 3, giving 0, 1 or 2, and so returns
    // 2, 3 or 4. hiInclusive must not be below lo; one below it would make the divisor zero.
    int Int(int lo, int hiInclusive) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiInclusive - lo + 1)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

private:
    uint64_t s_;
};

std::string F(double v) {
    char buf[32];
    // One decimal is kept and a trailing ".0" dropped to keep the SVG short: 420 becomes "420" and
    // 12.34 becomes "12.3". A tiny negative such as -0.04 prints as "-0.0", is cut to "-0" and
    // ends as "0".
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

std::string Hsl(double h, double s, double l) {
    // Any hue in degrees is accepted, so callers may add offsets freely. The inner fmod of -10
    // stays -10, adding 360 gives 350, and the outer fmod brings sums of 360 or more back into
    // range.
    h = std::fmod(std::fmod(h, 360) + 360, 360);
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    // c is the spread between the strongest and weakest channel, x the middle channel, and m lifts
    // all three to the lightness. For hue 120, saturation 1 and lightness 0.5, c is 1, x is 0 and
    // m is 0, so only green is set and the result is #00FF00.
    const double c = (1 - std::fabs(2 * l - 1)) * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = l - c / 2;
    double r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    // Eight bytes hold exactly the hash, six digits and the terminator. Two digits per channel
    // suffice because s and l were clamped, which keeps the channels within 0 to 255.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround((r + m) * 255)),
                  static_cast<int>(std::lround((g + m) * 255)), static_cast<int>(std::lround((b + m) * 255)));
    return buf;
}

// Shapes as SVG elements; `a` carries the paint attributes (empty for outline geometry).
std::string E(double cx, double cy, double rx, double ry, const std::string& a = "", double rot = 0) {
    std::string s = "<ellipse cx=\"" + F(cx) + "\" cy=\"" + F(cy) + "\" rx=\"" + F(rx) + "\" ry=\"" + F(ry) + "\"";
    // The turn is in degrees around the ellipse's own centre, so a rotated shape stays where it
    // was placed. Positive angles turn clockwise on screen, since y grows downwards in SVG.
    if (rot != 0) s += " transform=\"rotate(" + F(rot) + " " + F(cx) + " " + F(cy) + ")\"";
    return s + (a.empty() ? "" : " " + a) + "/>";
}
std::string C(double cx, double cy, double r, const std::string& a = "") { return E(cx, cy, r, r, a); }
// x and y are the top left corner before the turn, and the rotation is about the middle of the
// rectangle.
std::string R(double x, double y, double w, double h, double rx, const std::string& a = "", double rot = 0) {
    std::string s = "<rect x=\"" + F(x) + "\" y=\"" + F(y) + "\" width=\"" + F(w) + "\" height=\"" + F(h) + "\" rx=\"" + F(rx) + "\"";
    if (rot != 0) s += " transform=\"rotate(" + F(rot) + " " + F(x + w / 2) + " " + F(y + h / 2) + ")\"";
    return s + (a.empty() ? "" : " " + a) + "/>";
}
std::string P(const std::string& d, const std::string& a = "") { return "<path d=\"" + d + "\"" + (a.empty() ? "" : " " + a) + "/>"; }
std::string Poly(const std::vector<std::pair<double, double>>& pts, const std::string& a = "") {
    std::string s = "<polygon points=\"";
    // Points are written as "x,y" with a space between pairs and none in front of the first. A
    // polygon closes itself, so the first point need not be repeated.
    for (size_t i = 0; i < pts.size(); ++i) s += (i ? " " : "") + F(pts[i].first) + "," + F(pts[i].second);
    return s + "\"" + (a.empty() ? "" : " " + a) + "/>";
}
// A thick segment as a filled shape (outlines cannot use strokes: clipping ignores them).
std::string Bar(double x1, double y1, double x2, double y2, double w, const std::string& a = "") {
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // (nx, ny) is the segment's normal scaled to half the width. From (0,0) to (100,0) with width
    // 14 it is (0,7), which gives the corners (0,7), (100,7), (100,-7) and (0,-7). The two ends
    // must differ, because the length is a divisor.
    const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    return Poly({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, a);
}
std::string Fill(const std::string& c) { return "fill=\"" + c + "\""; }
// The fill is switched off explicitly, since an open curve would otherwise be filled between its
// ends.
std::string Stroke(const std::string& c, double w) {
    return "fill=\"none\" stroke=\"" + c + "\" stroke-width=\"" + F(w) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

// ink and white are the same for every picture. The other colours are filled in by MakePalette.
struct Palette {
    double hue = 0;
    std::string main, light, dark, accent, accentDark, cream, ink = "#3A2E39", white = "#FFFFFF";
};

// main, light and dark share hue and saturation and differ in lightness alone, so they read as one
// material under different light. The accent lies 140 to 220 degrees away on the colour wheel: hue
// 300 with an offset of 180 gives 480, which Hsl wraps to 120.
Palette MakePalette(Rng& r, double hue) {
    Palette p;
    p.hue = hue;
    const double s = r.Uniform(0.62, 0.8);
    p.main = Hsl(hue, s, 0.56);
    p.light = Hsl(hue, s, 0.74);
    p.dark = Hsl(hue, s, 0.38);
    const double ah = hue + r.Uniform(140, 220);
    p.accent = Hsl(ah, 0.78, 0.6);
    p.accentDark = Hsl(ah, 0.7, 0.42);
    p.cream = Hsl(hue + 30, 0.7, 0.92);
    return p;
}

// What a motif hands to Silhouette and Finished. The outline elements must carry no paint, because
// the same strings are reused as silhouette, clip path and base fill and take their colour from
// the group around them. The art refers by id to the gradients in defs, and whatever it paints
// beyond the outline is cut off.
struct Picture {
    std::string defs;
    std::vector<std::string> outline;  // geometry only
    std::string art;                   // drawn over the filled outline, clipped to it
    std::string base;                  // the outline's own fill in the finished picture
    double hue = 0;
};

// The coordinates are fractions of the box around the painted shape, so two shapes sharing a
// gradient both run through its full range. In the radial form, top is the colour at the upper
// left centre and bottom the one at the rim. Ids must differ within a picture and must not be
// "shape", which Finished uses.
std::string Grad(const std::string& id, const std::string& top, const std::string& bottom, bool radial = false) {
    if (radial)
        return "<radialGradient id=\"" + id + "\" cx=\"0.35\" cy=\"0.3\" r=\"0.85\"><stop offset=\"0\" stop-color=\"" + top +
               "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></radialGradient>";
    return "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + top +
           "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient>";
}
std::string Url(const std::string& id) { return "fill=\"url(#" + id + ")\""; }

// Two eyes with highlights.
std::string Eye(double x, double y, double r, const Palette& p) {
    // White, pupil and highlight are painted in that order, as later elements cover earlier ones.
    // For r 44 the pupil has a radius of about 25.5 and sits 6.6 to the right and 4.4 down.
    return C(x, y, r, Fill(p.white)) + C(x + r * 0.15, y + r * 0.1, r * 0.58, Fill(p.ink)) +
           C(x - r * 0.1, y - r * 0.2, r * 0.22, Fill(p.white));
}

// ------------------------------------------------------------------ motifs

Picture Fish(Rng& r) {
    // The motifs share one plan: pick colours and sizes from r, collect bare shapes in outline,
    // and paint the art from back to front. The draws come from one sequence, so adding, removing
    // or moving one changes what later draws give for an existing seed.
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const double cx = r.Uniform(400, 440), cy = 480, rx = r.Uniform(280, 310), ry = r.Uniform(180, 220);
    // The tail starts 40 inside the body's right end so that the two join without a gap. With cx
    // 420 and rx 300 the body ends at 720 and the tail begins at 680.
    const double tx = cx + rx - 40;
    // The order matters: the art below picks the tail, upper fin and lower fin by their positions
    // 1, 2 and 3.
    pic.outline = {E(cx, cy, rx, ry),
                   Poly({{tx, cy}, {920, cy - r.Uniform(190, 250)}, {880, cy}, {920, cy + r.Uniform(190, 250)}}),
                   P("M" + F(cx - 120) + " " + F(cy - ry + 20) + " Q" + F(cx) + " " + F(cy - ry - 150) + " " + F(cx + 170) + " " +
                     F(cy - ry + 30) + " Z"),
                   P("M" + F(cx - 20) + " " + F(cy + ry - 20) + " Q" + F(cx + 40) + " " + F(cy + ry + 110) + " " + F(cx + 150) + " " +
                     F(cy + ry - 40) + " Z")};
    pic.base = p.main;
    pic.defs = Grad("body", p.light, p.dark) + Grad("tail", p.accent, p.accentDark);
    std::string& a = pic.art;
    // The outline string is reused with paint: its closing "/>" is cut off, the attributes are
    // added and the element is closed again. The tail and fins contain random points or long
    // paths, and reusing the text keeps outline and art identical. This depends on the shape
    // helpers ending their elements in exactly those two characters.
    a += pic.outline[1].substr(0, pic.outline[1].size() - 2) + " " + Url("tail") + "/>";
    a += pic.outline[2].substr(0, pic.outline[2].size() - 2) + " " + Fill(p.accent) + "/>";
    a += pic.outline[3].substr(0, pic.outline[3].size() - 2) + " " + Fill(p.accentDark) + "/>";
    // The body comes after the tail and fins and hides the edges where they enter it.
    a += E(cx, cy, rx, ry, Url("body"));
    a += E(cx - 20, cy + ry * 0.55, rx * 0.8, ry * 0.45, Fill(p.cream) + " opacity=\".8\"");
    const int stripes = r.Int(2, 4);
    for (int i = 0; i < stripes; ++i) {
        // The stripes stand 90 apart from 60 left of the centre: with cx 420 at 360, 450, 540 and
        // 630. They span the body's full height although the ellipse is lower there, and the clip
        // removes what sticks out of the outline.
        const double x = cx - 60 + i * 90;
        a += P("M" + F(x) + " " + F(cy - ry) + " Q" + F(x + 50) + " " + F(cy) + " " + F(x) + " " + F(cy + ry), Stroke(p.accent, 34));
    }
    a += P("M" + F(cx - rx * 0.45) + " " + F(cy - ry * 0.6) + " Q" + F(cx - rx * 0.25) + " " + F(cy) + " " + F(cx - rx * 0.45) + " " +
               F(cy + ry * 0.6),
           Stroke(p.dark, 14));
    a += Eye(cx - rx * 0.68, cy - ry * 0.22, 44, p);
    a += P("M" + F(cx - rx + 20) + " " + F(cy + 40) + " q30 20 60 4", Stroke(p.ink, 10));
    a += E(cx - 40, cy - ry * 0.62, 90, 26, Fill(p.white) + " opacity=\".35\"", -12);
    return pic;
}

Picture Balloons(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    // Two balloons can be larger than three. With three, the widest radius of 165 around a centre
    // at 250, moved 20 to the left, still leaves 65 free at the canvas edge.
    const int n = r.Int(2, 3);
    const double knotX = 480, knotY = 840;
    std::vector<std::pair<double, double>> centres;
    if (n == 2) centres = {{330, 330}, {630, 300}};
    else centres = {{250, 380}, {480, 250}, {710, 380}};
    std::string strings;
    pic.base = p.main;
    for (int i = 0; i < n; ++i) {
        const double x = centres[i].first + r.Uniform(-20, 20), y = centres[i].second + r.Uniform(-20, 20);
        const double rx = n == 2 ? r.Uniform(185, 205) : r.Uniform(150, 165), ry = rx * 1.18;
        // The hues are spread evenly around the wheel and then shifted by up to 15 degrees. Three
        // balloons are 120 degrees apart before the shift, two are 180.
        const double hue = p.hue + i * (360.0 / n) + r.Uniform(-15, 15);
        // The index goes into the gradient id because the balloons live in one SVG, where equal
        // ids would clash.
        const std::string id = "b" + std::to_string(i);
        pic.defs += Grad(id, Hsl(hue, 0.85, 0.72), Hsl(hue, 0.75, 0.45), true);
        pic.outline.push_back(E(x, y, rx, ry));
        pic.outline.push_back(Poly({{x - 26, y + ry + 30}, {x, y + ry - 8}, {x + 26, y + ry + 30}}));
        // The string is a Bar rather than a stroked line because it must count in the outline, and
        // clip paths ignore strokes. Its lower end is the point where the bow is tied.
        pic.outline.push_back(Bar(x, y + ry + 20, knotX, knotY - 40, 14));
        pic.art += Bar(x, y + ry + 20, knotX, knotY - 40, 14, Fill("#8B7B8F"));
        pic.art += E(x, y, rx, ry, Url(id));
        pic.art += Poly({{x - 26, y + ry + 30}, {x, y + ry - 8}, {x + 26, y + ry + 30}}, Fill(Hsl(hue, 0.75, 0.4)));
        pic.art += E(x - rx * 0.4, y - ry * 0.42, rx * 0.2, ry * 0.3, Fill(p.white) + " opacity=\".55\"", 25);
        pic.art += C(x - rx * 0.1, y - ry * 0.7, rx * 0.07, Fill(p.white) + " opacity=\".6\"");
    }
    // The bow where the strings meet.
    pic.outline.push_back(Poly({{knotX, knotY - 40}, {knotX - 110, knotY - 90}, {knotX - 110, knotY + 10}}));
    pic.outline.push_back(Poly({{knotX, knotY - 40}, {knotX + 110, knotY - 90}, {knotX + 110, knotY + 10}}));
    pic.outline.push_back(Poly({{knotX - 20, knotY - 40}, {knotX - 60, knotY + 80}, {knotX, knotY + 60}, {knotX + 60, knotY + 80},
                                {knotX + 20, knotY - 40}}));
    pic.art += Poly({{knotX, knotY - 40}, {knotX - 110, knotY - 90}, {knotX - 110, knotY + 10}}, Fill(p.accent));
    pic.art += Poly({{knotX, knotY - 40}, {knotX + 110, knotY - 90}, {knotX + 110, knotY + 10}}, Fill(p.accent));
    pic.art += Poly({{knotX - 20, knotY - 40}, {knotX - 60, knotY + 80}, {knotX, knotY + 60}, {knotX + 60, knotY + 80},
                     {knotX + 20, knotY - 40}},
                    Fill(p.accentDark));
    // This disc is not part of the outline, so it shows just where it lies over the bow, its tails
    // or the strings.
    pic.art += C(knotX, knotY - 40, 26, Fill(p.accentDark));
    return pic;
}

Picture Mushroom(Rng& r) {
    Picture pic;
    // Six times in ten the cap is reddish, otherwise it lies between cyan and violet. A negative
    // hue is fine, as Hsl wraps it.
    Palette p = MakePalette(r, r.Chance(0.6) ? r.Uniform(-10, 20) : r.Uniform(180, 290));
    pic.hue = p.hue;
    const double capY = r.Uniform(500, 540), capW = r.Uniform(380, 420), top = r.Uniform(80, 120);
    // top - 40 is the height of the curve's control points, not of the cap, which reaches a
    // quarter of capY plus three quarters of that value. With capY 520 and top 100 the summit is
    // at 130 + 45 = 175. The lower edge sags by 35, half its control offset of 70.
    const std::string cap = "M" + F(480 - capW) + " " + F(capY) + " C" + F(480 - capW) + " " + F(top - 40) + " " + F(480 + capW) + " " +
                            F(top - 40) + " " + F(480 + capW) + " " + F(capY) + " Q480 " + F(capY + 70) + " " + F(480 - capW) + " " + F(capY) + " Z";
    const double sw = r.Uniform(120, 150);
    const std::string stem = "M" + F(480 - sw) + " " + F(capY) + " Q" + F(480 - sw - 30) + " 780 " + F(480 - sw - 10) + " 850 Q480 900 " +
                             F(480 + sw + 10) + " 850 Q" + F(480 + sw + 30) + " 780 " + F(480 + sw) + " " + F(capY) + " Z";
    pic.outline = {P(cap), P(stem), E(480, 870, 400, 60)};
    pic.base = p.cream;
    pic.defs = Grad("cap", p.light, p.dark, true) + Grad("stem", "#FFF8EC", "#EAD7BC") + Grad("grass", "#8FE07A", "#3E9E48");
    std::string& a = pic.art;
    a += E(480, 870, 400, 60, Url("grass"));
    a += P(stem, Url("stem"));
    a += P("M" + F(480 - sw + 20) + " " + F(capY + 40) + " Q" + F(480 - sw) + " 760 " + F(480 - sw + 10) + " 830", Stroke("#D8C3A4", 14));
    a += P(cap, Url("cap"));
    const int spots = r.Int(5, 8);
    for (int i = 0; i < spots; ++i) {
        // The spots fan out over the cap from 0.12 to 0.88 of a half turn. With five spots the
        // third is at 0.5, straight above the middle. There are at least five, so the divisor is
        // not zero.
        const double ang = kPi * (0.12 + 0.76 * i / (spots - 1));
        const double d = r.Uniform(0.45, 0.8);
        const double x = 480 - std::cos(ang) * capW * d, y = capY - std::sin(ang) * (capY - top) * d * 1.05;
        a += E(x, y, r.Uniform(34, 56), r.Uniform(28, 44), Fill(p.cream));
    }
    a += P("M" + F(480 - capW + 40) + " " + F(capY + 6) + " Q480 " + F(capY + 60) + " " + F(480 + capW - 40) + " " + F(capY + 6),
           Stroke(p.dark, 12));
    a += E(480 - capW * 0.45, top + 110, 80, 30, Fill(p.white) + " opacity=\".35\"", -28);
    // The face sits on the stem, 140 below the cap's edge, and so must be painted after it.
    if (r.Chance(0.5)) a += Eye(440, capY + 140, 26, p) + Eye(520, capY + 140, 26, p) +
                            P("M455 " + F(capY + 200) + " q25 22 50 0", Stroke(p.ink, 9));
    for (int i = 0; i < 7; ++i) {
        // Seven blades stand 120 apart from x 120 to 840, give or take 20. The ground is thin
        // towards its ends, so the clip shortens the outer blades.
        const double x = 120 + i * 120 + r.Uniform(-20, 20);
        a += P("M" + F(x) + " 900 l14 -60 l14 60 Z", Fill("#2F8A3C"));
    }
    return pic;
}

Picture Tree(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(90, 140));
    pic.hue = p.hue;
    // The two crowns use different numbers of draws, but nothing is drawn from r after the branch,
    // so they cannot disturb each other.
    const bool pine = r.Chance(0.4);
    pic.defs = Grad("crown", p.light, p.dark, true) + Grad("trunk", "#B97A48", "#7A4A26") + Grad("grass", "#8FE07A", "#3E9E48");
    pic.base = p.main;
    std::string& a = pic.art;
    // tw is half the trunk's width, hence the tw * 2 in the rectangles.
    const double tw = r.Uniform(60, 80);
    pic.outline.push_back(R(480 - tw, 560, tw * 2, 320, 20));
    pic.outline.push_back(E(480, 880, 420, 56));
    a += E(480, 880, 420, 56, Url("grass"));
    a += R(480 - tw, 560, tw * 2, 320, 20, Url("trunk"));
    a += P("M" + F(480 - tw * 0.3) + " 620 v220", Stroke("#6A3E20", 10));
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            // The tiers start at y 90, 260 and 430 and are 260 high, so neighbours overlap by 90.
            // Half the width grows from 200 to 400, and a lower tier is painted over the foot of
            // the one above.
            const double y = 90 + i * 170, w = 200 + i * 100;
            auto tri = Poly({{480, y}, {480 - w, y + 260}, {480 + w, y + 260}});
            pic.outline.push_back(tri);
            a += Poly({{480, y}, {480 - w, y + 260}, {480 + w, y + 260}}, Url("crown"));
            a += P("M" + F(480 - w + 30) + " " + F(y + 250) + " Q480 " + F(y + 200) + " " + F(480 + w - 30) + " " + F(y + 250),
                   Stroke(p.dark, 12));
        }
        for (int i = 0; i < 6; ++i)
            a += C(r.Uniform(330, 630), r.Uniform(260, 560), 18, Fill(i % 2 ? "#FFD94A" : p.accent));
        // The star rises to y 40, above the crown's tip at 90, so it has to be in the outline as
        // well. The same ten points are repeated below and must be changed together.
        a += Poly({{480, 40}, {505, 95}, {565, 100}, {518, 138}, {535, 196}, {480, 164}, {425, 196}, {442, 138}, {395, 100}, {455, 95}},
                  Fill("#FFD94A"));
        pic.outline.push_back(Poly({{480, 40}, {505, 95}, {565, 100}, {518, 138}, {535, 196}, {480, 164}, {425, 196}, {442, 138},
                                    {395, 100}, {455, 95}}));
    } else {
        // The radii are drawn once and kept in the table, so the loops below see the same circles
        // for outline, fill and shade lines.
        const std::vector<std::tuple<double, double, double>> blobs = {
            {480, 300, r.Uniform(220, 250)}, {290, 420, r.Uniform(160, 180)}, {670, 420, r.Uniform(160, 180)}, {480, 470, 200}};
        for (auto [x, y, rr] : blobs) pic.outline.push_back(C(x, y, rr));
        // All circles are filled before any shade line is drawn. In a single loop a later circle
        // would cover the shade of its neighbour.
        for (auto [x, y, rr] : blobs) a += C(x, y, rr, Url("crown"));
        for (auto [x, y, rr] : blobs) a += P("M" + F(x - rr * 0.6) + " " + F(y + rr * 0.5) + " Q" + F(x) + " " + F(y + rr * 0.85) + " " +
                                                 F(x + rr * 0.6) + " " + F(y + rr * 0.5),
                                             Stroke(p.dark, 10) + " opacity=\".6\"");
        const int fruits = r.Int(5, 9);
        for (int i = 0; i < fruits; ++i) {
            // The range is a rectangle while the crown is round, so a fruit near a corner such as
            // (240, 220) lies partly outside the outline and is cut there.
            const double x = r.Uniform(240, 720), y = r.Uniform(220, 560);
            a += C(x, y, 24, Fill(p.accent)) + C(x - 7, y - 8, 7, Fill(p.white) + " opacity=\".7\"");
        }
        a += E(400, 190, 90, 40, Fill(p.white) + " opacity=\".3\"", -20);
    }
    return pic;
}

Picture Rocket(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const double w = r.Uniform(150, 175);
    const std::string body = "M480 40 C" + F(480 + w * 1.5) + " 220 " + F(480 + w) + " 560 " + F(480 + w * 0.8) + " 700 L" +
                             F(480 - w * 0.8) + " 700 C" + F(480 - w) + " 560 " + F(480 - w * 1.5) + " 220 480 40 Z";
    // The fins are mirror images about x 480 and scale with w. Their inner corners lie under the
    // hull, which is painted later and hides the joint.
    const auto finL = Poly({{480 - w * 0.85, 470}, {480 - w * 2.1, 720}, {480 - w * 1.9, 800}, {480 - w * 0.8, 700}});
    const auto finR = Poly({{480 + w * 0.85, 470}, {480 + w * 2.1, 720}, {480 + w * 1.9, 800}, {480 + w * 0.8, 700}});
    const std::string flame = "M" + F(480 - w * 0.6) + " 700 Q" + F(480 - w * 0.7) + " 820 480 930 Q" + F(480 + w * 0.7) + " 820 " +
                              F(480 + w * 0.6) + " 700 Z";
    pic.outline = {P(body), finL, finR, P(flame)};
    pic.base = "#F2F4FA";
    pic.defs = Grad("hull", "#FFFFFF", "#C9D0E3") + Grad("fin", p.main, p.dark) + Grad("flame", "#FFE46B", "#FF6B3D");
    std::string& a = pic.art;
    a += P(flame, Url("flame"));
    a += P("M" + F(480 - w * 0.3) + " 700 Q480 860 " + F(480 + w * 0.3) + " 700 Z", Fill("#FFF6C8"));
    a += finL.substr(0, finL.size() - 2) + " " + Url("fin") + "/>";
    a += finR.substr(0, finR.size() - 2) + " " + Url("fin") + "/>";
    a += P(body, Url("hull"));
    // The nose is drawn wider than needed: at y 230 it reaches 1.1 w to either side, while the
    // hull is only about 0.87 w wide there. The clip gives it the hull's exact edge.
    a += P("M480 40 C" + F(480 + w * 0.9) + " 130 " + F(480 + w) + " 180 " + F(480 + w * 1.1) + " 230 L" + F(480 - w * 1.1) + " 230 C" +
               F(480 - w) + " 180 " + F(480 - w * 0.9) + " 130 480 40 Z",
           Fill(p.main));
    a += R(480 - w, 600, w * 2, 40, 10, Fill(p.main));
    // The glass is a smaller disc on a dark one, which leaves a frame of 0.13 w: about 21 for w
    // 160.
    a += C(480, 380, w * 0.55, Fill(p.dark)) + C(480, 380, w * 0.42, Fill("#9FE3FF")) +
         E(460, 355, w * 0.16, w * 0.1, Fill(p.white) + " opacity=\".8\"", -30);
    a += Bar(480 - w * 0.5, 200, 480 - w * 0.5, 560, 18, Fill(p.white) + " opacity=\".6\"");
    for (int i = 0; i < 3; ++i) a += C(480 - w * 0.5 + i * w * 0.5, 660, 10, Fill(p.accentDark));
    return pic;
}

Picture Cat(Rng& r) {
    Picture pic;
    // Half of the cats get a ginger hue between 20 and 40, the rest any hue.
    Palette p = MakePalette(r, r.Chance(0.5) ? r.Uniform(20, 40) : r.Uniform(0, 360));
    pic.hue = p.hue;
    const double hy = 540, hrx = r.Uniform(340, 370), hry = r.Uniform(290, 320);
    // The lower corners lie inside the head so that no gap can open: measured against its radii,
    // 0.9 squared plus 0.3 squared is 0.90 and 0.2 squared plus 0.85 squared is 0.76, both below
    // 1. The tips have a fixed height of 60.
    const auto earL = Poly({{480 - hrx * 0.9, hy - hry * 0.3}, {480 - hrx * 0.85, 60}, {480 - hrx * 0.2, hy - hry * 0.85}});
    const auto earR = Poly({{480 + hrx * 0.9, hy - hry * 0.3}, {480 + hrx * 0.85, 60}, {480 + hrx * 0.2, hy - hry * 0.85}});
    pic.outline = {E(480, hy, hrx, hry), earL, earR};
    pic.base = p.main;
    pic.defs = Grad("fur", p.light, p.dark, true);
    std::string& a = pic.art;
    a += earL.substr(0, earL.size() - 2) + " " + Fill(p.main) + "/>";
    a += earR.substr(0, earR.size() - 2) + " " + Fill(p.main) + "/>";
    a += Poly({{480 - hrx * 0.78, hy - hry * 0.4}, {480 - hrx * 0.76, 140}, {480 - hrx * 0.35, hy - hry * 0.8}}, Fill("#FFB7C5"));
    a += Poly({{480 + hrx * 0.78, hy - hry * 0.4}, {480 + hrx * 0.76, 140}, {480 + hrx * 0.35, hy - hry * 0.8}}, Fill("#FFB7C5"));
    // The head is painted after the ears and their pink insides, so it covers the lower edges of
    // both.
    a += E(480, hy, hrx, hry, Url("fur"));
    for (int i = -1; i <= 1; ++i)
        a += P("M" + F(480 + i * 70) + " " + F(hy - hry) + " l" + F(i * 10) + " 90", Stroke(p.dark, 26));
    a += E(480, hy + hry * 0.45, hrx * 0.5, hry * 0.4, Fill(p.cream));
    const double ex = hrx * 0.42, ey = hy - 30;
    const bool sleepy = r.Chance(0.3);
    if (sleepy) {
        a += P("M" + F(480 - ex - 50) + " " + F(ey) + " q50 40 100 0", Stroke(p.ink, 14));
        a += P("M" + F(480 + ex - 50) + " " + F(ey) + " q50 40 100 0", Stroke(p.ink, 14));
    } else {
        // The iris colour is drawn for open eyes alone, so a sleepy cat uses one draw fewer.
        const std::string iris = Hsl(r.Uniform(60, 160), 0.8, 0.55);
        // s mirrors the eye about x 480. The highlight is not mirrored and stays on the left in
        // both, as if lit from one side.
        for (int s : {-1, 1}) {
            const double x = 480 + s * ex;
            a += E(x, ey, 56, 66, Fill(iris)) + E(x, ey, 18, 52, Fill(p.ink)) + C(x - 18, ey - 24, 14, Fill(p.white));
        }
    }
    a += Poly({{450, hy + 70}, {510, hy + 70}, {480, hy + 105}}, Fill("#FF8FA8"));
    a += P("M480 " + F(hy + 105) + " q-30 40 -70 20 M480 " + F(hy + 105) + " q30 40 70 20", Stroke(p.ink, 10));
    for (int s : {-1, 1})
        for (int k = 0; k < 3; ++k)
            a += P("M" + F(480 + s * 130) + " " + F(hy + 90 + k * 30) + " l" + F(s * 180) + " " + F(-30 + k * 30), Stroke(p.ink, 7));
    a += C(480 - ex - 40, hy + 110, 40, Fill("#FF8FA8") + " opacity=\".5\"") + C(480 + ex + 40, hy + 110, 40, Fill("#FF8FA8") + " opacity=\".5\"");
    return pic;
}

Picture Flower(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const int petals = r.Int(5, 8);
    const double cx = 480, cy = r.Uniform(320, 350), pr = r.Uniform(150, 170), pl = r.Uniform(95, 115);
    pic.defs = Grad("petal", p.light, p.main, true) + Grad("heart", "#FFE46B", "#F2A22C", true) + Grad("leaf", "#8FE07A", "#3E9E48");
    pic.base = p.main;
    std::string& a = pic.art;
    // The stem starts at the flower's centre, where the petals and the heart later cover its upper
    // end.
    pic.outline.push_back(R(455, cy, 50, 900 - cy, 20));
    const auto leafL = E(340, 700, 150, 60, "", -30), leafR = E(620, 620, 150, 60, "", 30);
    pic.outline.push_back(leafL);
    pic.outline.push_back(leafR);
    pic.outline.push_back(E(480, 900, 300, 40));
    a += E(480, 900, 300, 40, Fill("#8B5E3C"));
    a += R(455, cy, 50, 900 - cy, 20, Fill("#4CAF50"));
    a += E(340, 700, 150, 60, Url("leaf"), -30) + E(620, 620, 150, 60, Url("leaf"), 30);
    a += P("M220 770 L460 630", Stroke("#2F8A3C", 8)) + P("M740 550 L500 690", Stroke("#2F8A3C", 8));
    for (int i = 0; i < petals; ++i) {
        // The -90 makes the first petal point straight up. With five petals the next ones follow
        // at -18, 54, 126 and 198 degrees.
        const double ang = 360.0 * i / petals - 90;
        const double x = cx + std::cos(ang * kPi / 180) * pr, y = cy + std::sin(ang * kPi / 180) * pr;
        // The ellipse is turned by its own angle on the ring, so its long axis points away from
        // the centre.
        pic.outline.push_back(E(x, y, pl * 1.55, pl, "", ang));
        // The dark edge separates petals that overlap. Its outer half is cut off wherever no other
        // part of the outline lies beneath.
        a += E(x, y, pl * 1.55, pl, Url("petal") + " stroke=\"" + p.dark + "\" stroke-width=\"8\"", ang);
    }
    pic.outline.push_back(C(cx, cy, 110));
    // The heart is painted after the petals because their inner ends reach past the centre.
    a += C(cx, cy, 110, Url("heart"));
    for (int i = 0; i < 12; ++i) {
        const double ang = i * 2 * kPi / 12;
        a += C(cx + std::cos(ang) * 62, cy + std::sin(ang) * 62, 9, Fill("#C77A1A"));
    }
    if (r.Chance(0.6)) a += Eye(cx - 38, cy - 10, 20, p) + Eye(cx + 38, cy - 10, 20, p) + P("M" + F(cx - 25) + " " + F(cy + 35) + " q25 22 50 0", Stroke(p.ink, 8));
    return pic;
}

Picture Mug(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    // The cup's sides vary while its top and bottom are fixed, so the steam and saucer can use
    // fixed heights.
    const double x0 = r.Uniform(150, 180), x1 = r.Uniform(640, 670), y0 = 300, y1 = 820;
    // The handle is a closed band, running along the outer curve and back along the inner one, so
    // the hole stays open in the silhouette. Its ends start 10 inside the cup, which is painted
    // over them.
    const std::string handle = "M" + F(x1 - 10) + " 400 C" + F(x1 + 230) + " 380 " + F(x1 + 230) + " 720 " + F(x1 - 10) + " 700 L" +
                               F(x1 - 10) + " 630 C" + F(x1 + 130) + " 640 " + F(x1 + 130) + " 460 " + F(x1 - 10) + " 470 Z";
    pic.outline = {R(x0, y0, x1 - x0, y1 - y0, 60), P(handle), E((x0 + x1) / 2, 850, (x1 - x0) / 2 + 140, 55)};
    pic.base = p.main;
    pic.defs = Grad("cup", p.light, p.dark) + Grad("saucer", "#FFFFFF", "#CDD3E0");
    std::string& a = pic.art;
    a += E((x0 + x1) / 2, 850, (x1 - x0) / 2 + 140, 55, Url("saucer"));
    a += P(handle, Fill(p.dark));
    a += R(x0, y0, x1 - x0, y1 - y0, 60, Url("cup"));
    a += E((x0 + x1) / 2, y0 + 30, (x1 - x0) / 2 - 20, 40, Fill("#7A4A26"));
    a += E((x0 + x1) / 2 - 60, y0 + 22, 80, 14, Fill("#A86B3C"));
    // Steam curls, each a filled band so it can be part of the outline.
    for (int i = 0; i < 3; ++i) {
        // The first and last curls stand 110 in from the cup's sides and the second halfway
        // between: for x0 160 and x1 660 at 270, 410 and 550.
        const double sx = x0 + 110 + i * (x1 - x0 - 220) / 2;
        const std::string steam = "M" + F(sx - 22) + " 270 C" + F(sx - 80) + " 200 " + F(sx + 40) + " 150 " + F(sx - 20) + " 60 L" +
                                  F(sx + 20) + " 60 C" + F(sx + 80) + " 150 " + F(sx - 40) + " 200 " + F(sx + 22) + " 270 Z";
        // A curl ends at y 270, above the cup's top at 300, so in the outline it is a piece of its
        // own.
        pic.outline.push_back(P(steam));
        a += P(steam, Fill("#E8EEF7") + " opacity=\".95\"");
    }
    // The decoration is a heart for 0, bands for 1 and dots for 2.
    const int kind = r.Int(0, 2);
    const double mx = (x0 + x1) / 2, my = 560;
    if (kind == 0) {
        a += P("M" + F(mx) + " " + F(my + 90) + " C" + F(mx - 160) + " " + F(my - 20) + " " + F(mx - 70) + " " + F(my - 130) + " " + F(mx) +
                   " " + F(my - 50) + " C" + F(mx + 70) + " " + F(my - 130) + " " + F(mx + 160) + " " + F(my - 20) + " " + F(mx) + " " +
                   F(my + 90) + " Z",
               Fill(p.accent));
    } else if (kind == 1) {
        for (int i = 0; i < 4; ++i) a += R(x0, 420 + i * 90, x1 - x0, 36, 0, Fill(p.cream) + " opacity=\".8\"");
    } else {
        // i counts through three rows of three, and the middle row is shifted by 60. Dot 4 is
        // column 1 of row 1, so it lands at x0 + 80 + 150 + 60 and y 570.
        for (int i = 0; i < 9; ++i) a += C(x0 + 80 + (i % 3) * 150 + (i / 3 % 2) * 60, 440 + (i / 3) * 130, 30, Fill(p.cream));
    }
    a += R(x0 + 40, y0 + 100, 36, 380, 18, Fill(p.white) + " opacity=\".35\"");
    return pic;
}

Picture Boat(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const std::string hull = "M80 600 L880 600 Q820 780 700 800 L260 800 Q140 780 80 600 Z";
    // The sails are kept as strings because one corner is random: building the polygon again for
    // the art would draw a new corner that no longer matched the outline.
    const auto sailA = Poly({{500, 80}, {500, 560}, {r.Uniform(820, 860), 560}});
    const auto sailB = Poly({{460, 140}, {460, 560}, {r.Uniform(140, 180), 560}});
    const std::string waves = "M40 840 Q140 780 240 840 T440 840 T640 840 T840 840 L920 840 L920 930 L40 930 Z";
    pic.outline = {P(hull), sailA, sailB, R(466, 60, 28, 560, 10), P(waves), Poly({{494, 60}, {600, 90}, {494, 120}})};
    pic.base = p.main;
    pic.defs = Grad("hull", p.main, p.dark) + Grad("sail", "#FFFFFF", "#E3E8F2") + Grad("sea", "#7FD3FF", "#2F86D6");
    std::string& a = pic.art;
    a += R(466, 60, 28, 560, 10, Fill("#8A5A32"));
    a += Poly({{494, 60}, {600, 90}, {494, 120}}, Fill(p.accent));
    a += sailA.substr(0, sailA.size() - 2) + " " + Url("sail") + "/>";
    a += sailB.substr(0, sailB.size() - 2) + " " + Url("sail") + "/>";
    // The stripe's length follows the sail's slope, which runs from y 80 to 560. At y 200 it is
    // 340 * 120 / 480 = 85 and ends at x 605, past the sail's edge at 580 to 590, and the clip
    // trims it.
    for (int i = 0; i < 3; ++i) a += Bar(520, 200 + i * 130, 520 + (340.0 * (200 + i * 130 - 80) / 480), 200 + i * 130, 26, Fill(p.accent));
    a += P(hull, Url("hull"));
    a += R(100, 630, 760, 26, 13, Fill(p.cream));
    for (int i = 0; i < 4; ++i) a += C(300 + i * 120, 700, 22, Fill(p.cream)) + C(300 + i * 120, 700, 14, Fill("#9FE3FF"));
    a += P(waves, Url("sea"));
    a += P("M60 870 Q160 830 260 870 T460 870 T660 870 T860 870", Stroke("#FFFFFF", 10) + " opacity=\".7\"");
    return pic;
}

Picture Bird(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const double bx = 440, by = 480, br = r.Uniform(250, 270);
    const auto tail = Poly({{bx + br * 0.7, by + 40}, {920, by - 130}, {900, by + 40}, {930, by + 170}});
    const auto beak = Poly({{bx - br * 0.86, by - 120}, {bx - br - 150, by - 70}, {bx - br * 0.82, by - 20}});
    const auto crest = P("M" + F(bx - 40) + " " + F(by - br + 10) + " Q" + F(bx - 100) + " " + F(by - br - 160) + " " + F(bx + 10) + " " +
                         F(by - br - 120) + " Q" + F(bx + 20) + " " + F(by - br - 40) + " " + F(bx + 60) + " " + F(by - br + 10) + " Z");
    // The legs are Bars for the same reason as other thin parts: a stroked line would vanish from
    // the clip path and the silhouette.
    pic.outline = {C(bx, by, br), tail, beak, crest, R(120, 800, 720, 50, 25), Bar(bx - 60, by + br - 20, bx - 80, 820, 22),
                   Bar(bx + 60, by + br - 20, bx + 60, 820, 22)};
    pic.base = p.main;
    pic.defs = Grad("body", p.light, p.dark, true) + Grad("wing", p.main, p.dark);
    std::string& a = pic.art;
    a += R(120, 800, 720, 50, 25, Fill("#8A5A32")) + E(220, 790, 60, 24, Fill("#4CAF50"), -20) + E(740, 790, 60, 24, Fill("#4CAF50"), 20);
    a += Bar(bx - 60, by + br - 20, bx - 80, 820, 22, Fill("#F2A22C")) + Bar(bx + 60, by + br - 20, bx + 60, 820, 22, Fill("#F2A22C"));
    a += tail.substr(0, tail.size() - 2) + " " + Fill(p.dark) + "/>";
    a += crest.substr(0, crest.size() - 2) + " " + Fill(p.accent) + "/>";
    // The body covers the inner ends of the legs, tail and crest painted before it.
    a += C(bx, by, br, Url("body"));
    a += E(bx - 20, by + br * 0.45, br * 0.6, br * 0.42, Fill(p.cream));
    a += E(bx + 70, by + 30, br * 0.6, br * 0.36, Url("wing"), 20);
    for (int i = 0; i < 3; ++i) a += P("M" + F(bx + 10 + i * 50) + " " + F(by + 40 + i * 14) + " q40 30 90 10", Stroke(p.light, 9));
    // The beak is painted after the body because its two rear corners lie inside the circle, and
    // the body would otherwise hide them.
    a += beak.substr(0, beak.size() - 2) + " " + Fill("#F2A22C") + "/>";
    a += Eye(bx - br * 0.5, by - 110, 38, p);
    a += C(bx - br * 0.55, by - 20, 30, Fill("#FF8FA8") + " opacity=\".55\"");
    return pic;
}

Picture IceCream(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const auto cone = Poly({{250, 520}, {710, 520}, {480, 930}});
    const int scoops = r.Int(2, 3);
    pic.outline.push_back(cone);
    pic.defs = Grad("cone", "#F6C77A", "#C98A3C");
    pic.base = p.light;
    std::string& a = pic.art;
    a += cone.substr(0, cone.size() - 2) + " " + Url("cone") + "/>";
    for (int i = 0; i < 7; ++i) {
        // These lines and their mirror images below cross to form the waffle. They start along the
        // cone's upper edge and gather within 30 of x 480 at the tip.
        a += P("M" + F(250 + i * 70) + " 520 L" + F(480 + (i - 3) * 10) + " 930", Stroke("#B5793A", 8));
        a += P("M" + F(710 - i * 70) + " 520 L" + F(480 - (i - 3) * 10) + " 930", Stroke("#B5793A", 8));
    }
    for (int i = 0; i < scoops; ++i) {
        const double y = 470 - i * 170, rr = 200 - i * 15;
        // Neighbouring scoops are 110 degrees of hue apart, and the index keeps their gradient ids
        // distinct. A scoop is painted whole before the next, so an upper one lies over the top of
        // the one beneath.
        const double hue = p.hue + i * 110;
        const std::string id = "s" + std::to_string(i);
        pic.defs += Grad(id, Hsl(hue, 0.75, 0.8), Hsl(hue, 0.65, 0.58), true);
        pic.outline.push_back(C(480, y, rr));
        pic.outline.push_back(E(480, y + rr * 0.55, rr * 1.15, rr * 0.35));
        a += E(480, y + rr * 0.55, rr * 1.15, rr * 0.35, Url(id));
        a += C(480, y, rr, Url(id));
        for (int k = 0; k < 4; ++k)
            a += E(360 + k * 80, y + rr * 0.75, 22, 40 + (k % 2) * 22, Url(id));
        a += E(420, y - rr * 0.45, rr * 0.3, rr * 0.14, Fill(p.white) + " opacity=\".45\"", -20);
        for (int k = 0; k < 6; ++k)
            a += R(r.Uniform(380, 580), y + r.Uniform(-120, 60), 28, 10, 5, Fill(Hsl(r.Uniform(0, 360), 0.8, 0.6)), r.Uniform(0, 180));
    }
    const double topY = 470 - (scoops - 1) * 170 - (200 - (scoops - 1) * 15);
    pic.outline.push_back(C(480, topY - 10, 50));
    pic.outline.push_back(Bar(480, topY - 50, 530, topY - 140, 12));
    a += Bar(480, topY - 50, 530, topY - 140, 12, Fill("#3E9E48")) + C(480, topY - 10, 50, Fill("#E8283A")) +
         C(465, topY - 28, 14, Fill(p.white) + " opacity=\".7\"");
    return pic;
}

Picture Snowman(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(0, 360));
    pic.hue = p.hue;
    const double r1 = r.Uniform(230, 250), r2 = r.Uniform(160, 175), r3 = r.Uniform(115, 125);
    const double y1 = 920 - r1, y2 = y1 - r1 - r2 + 50, y3 = y2 - r2 - r3 + 40;
    pic.outline = {C(480, y1, r1), C(480, y2, r2), C(480, y3, r3), R(360, y3 - r3 - 10, 240, 40, 12), R(400, y3 - r3 - 170, 160, 170, 14),
                   Bar(480 - r2 + 20, y2, 140, y2 - 150, 18), Bar(480 + r2 - 20, y2, 820, y2 - 150, 18)};
    pic.base = "#F4F8FF";
    pic.defs = Grad("snow", "#FFFFFF", "#CFE0F5", true);
    std::string& a = pic.art;
    // The arms start 20 inside the middle ball and are painted first, so the ball hides their
    // inner ends.
    a += Bar(480 - r2 + 20, y2, 140, y2 - 150, 18, Fill("#8A5A32")) + Bar(480 + r2 - 20, y2, 820, y2 - 150, 18, Fill("#8A5A32"));
    a += C(480, y1, r1, Url("snow")) + C(480, y2, r2, Url("snow")) + C(480, y3, r3, Url("snow"));
    a += R(360, y3 - r3 - 10, 240, 40, 12, Fill(p.dark)) + R(400, y3 - r3 - 170, 160, 170, 14, Fill(p.dark)) +
         R(400, y3 - r3 - 60, 160, 30, 0, Fill(p.accent));
    a += R(480 - r3 - 10, y3 + r3 - 40, (r3 + 10) * 2, 60, 30, Fill(p.main)) + R(500, y3 + r3, 60, 160, 20, Fill(p.main), -10);
    a += C(440, y3 - 20, 14, Fill(p.ink)) + C(520, y3 - 20, 14, Fill(p.ink));
    a += Poly({{480, y3 + 5}, {600, y3 + 30}, {480, y3 + 35}}, Fill("#FF8A2B"));
    for (int i = 0; i < 3; ++i) a += C(480, y2 - 60 + i * 70, 16, Fill(p.ink));
    a += E(410, y1 - r1 * 0.5, 60, 24, Fill(p.white) + " opacity=\".8\"", -30);
    return pic;
}

Picture Owl(Rng& r) {
    Picture pic;
    // The first term gives a brown to orange owl. Four times in ten 180 is added, which moves it
    // to a blue between 195 and 225.
    Palette p = MakePalette(r, r.Uniform(15, 45) + (r.Chance(0.4) ? 180 : 0));
    pic.hue = p.hue;
    const double w = r.Uniform(290, 310);
    const std::string body = "M" + F(480 - w) + " 420 C" + F(480 - w) + " 140 " + F(480 + w) + " 140 " + F(480 + w) + " 420 C" +
                             F(480 + w + 30) + " 700 " + F(480 + w - 60) + " 830 480 830 C" + F(480 - w + 60) + " 830 " + F(480 - w - 30) +
                             " 700 " + F(480 - w) + " 420 Z";
    const auto earL = Poly({{480 - w + 10, 300}, {480 - w - 10, 90}, {480 - w + 170, 220}});
    const auto earR = Poly({{480 + w - 10, 300}, {480 + w + 10, 90}, {480 + w - 170, 220}});
    // The branch is part of the outline, so the silhouette shows the owl already perched.
    pic.outline = {P(body), earL, earR, R(100, 810, 760, 54, 27)};
    pic.base = p.main;
    pic.defs = Grad("owl", p.light, p.dark, true);
    std::string& a = pic.art;
    a += R(100, 810, 760, 54, 27, Fill("#7A4A26"));
    a += earL.substr(0, earL.size() - 2) + " " + Fill(p.dark) + "/>";
    a += earR.substr(0, earR.size() - 2) + " " + Fill(p.dark) + "/>";
    a += P(body, Url("owl"));
    a += E(480, 620, w * 0.62, 190, Fill(p.cream));
    for (int row = 0; row < 3; ++row)
        for (int k = -2; k <= 2; ++k)
            a += P("M" + F(480 + k * 70 - 28) + " " + F(540 + row * 70) + " q28 30 56 0", Stroke(p.light, 8));
    for (int s : {-1, 1}) {
        // The ring's radius of 112 with a width of 10 reaches out to 117. The eye centres are 240
        // apart, so the two rings stay 6 clear of each other.
        a += C(480 + s * 120, 360, 110, Fill(p.cream)) + C(480 + s * 120, 360, 112, Stroke(p.dark, 10));
        a += Eye(480 + s * 120, 360, 62, p);
    }
    a += Poly({{450, 430}, {510, 430}, {480, 490}}, Fill("#F2A22C"));
    a += E(480 - w + 40, 560, 70, 170, Fill(p.dark), 12) + E(480 + w - 40, 560, 70, 170, Fill(p.dark), -12);
    for (int k = -1; k <= 1; ++k) a += R(440 + k * 60, 800, 24, 50, 12, Fill("#F2A22C"));
    return pic;
}

Picture Turtle(Rng& r) {
    Picture pic;
    Palette p = MakePalette(r, r.Uniform(80, 170));
    pic.hue = p.hue;
    const double sy = 560;
    const std::string shell = "M130 " + F(sy) + " C130 160 830 160 830 " + F(sy) + " Z";
    pic.outline = {P(shell), C(880 - 40, sy - 80, 100), E(250, sy + 60, 70, 110), E(700, sy + 60, 70, 110), R(100, sy - 30, 760, 80, 40),
                   Poly({{130, sy - 10}, {40, sy + 40}, {130, sy + 50}})};
    pic.base = p.main;
    pic.defs = Grad("shell", p.light, p.dark, true) + Grad("skin", "#B7E58B", "#5FAF48");
    std::string& a = pic.art;
    a += Poly({{130, sy - 10}, {40, sy + 40}, {130, sy + 50}}, Url("skin"));
    a += E(250, sy + 60, 70, 110, Url("skin")) + E(700, sy + 60, 70, 110, Url("skin"));
    a += C(840, sy - 80, 100, Url("skin")) + Eye(870, sy - 110, 30, p) + P("M850 " + F(sy - 40) + " q30 20 60 0", Stroke(p.ink, 8));
    // The shell is painted over the legs, head and tail tip, and the rim band below then covers
    // its straight lower edge.
    a += P(shell, Url("shell"));
    a += R(100, sy - 30, 760, 80, 40, Fill(p.accent));
    for (int i = 0; i < 6; ++i) a += C(160 + i * 128, sy + 10, 18, Fill(p.cream));
    // The centres form a row of three and, above it, a row of two set into the gaps.
    const double hx[] = {350, 480, 610, 415, 545};
    const double hy[] = {440, 440, 440, 320, 320};
    for (int i = 0; i < 5; ++i) {
        std::vector<std::pair<double, double>> hex;
        // The corners are 60 degrees apart starting at 30, so one points straight down and one
        // straight up. A plate is about 100 wide and neighbours in a row are 130 apart, which
        // leaves a gap of about 30.
        for (int k = 0; k < 6; ++k) hex.push_back({hx[i] + 58 * std::cos(kPi / 3 * k + kPi / 6), hy[i] + 58 * std::sin(kPi / 3 * k + kPi / 6)});
        a += Poly(hex, Fill(p.dark) + " stroke=\"" + p.light + "\" stroke-width=\"8\" opacity=\".7\"");
    }
    a += E(330, 260, 80, 30, Fill(p.white) + " opacity=\".35\"", -20);
    return pic;
}

// Maps the motif word of the picture list to its function. The table is built on the first call
// and kept, and a new motif has to be entered here before a list can name it.
const std::map<std::string, std::function<Picture(Rng&)>>& Motifs() {
    static const std::map<std::string, std::function<Picture(Rng&)>> motifs = {
        {"fish", Fish},       {"balloons", Balloons}, {"mushroom", Mushroom}, {"tree", Tree}, {"rocket", Rocket},
        {"cat", Cat},         {"flower", Flower},     {"mug", Mug},           {"boat", Boat}, {"bird", Bird},
        {"icecream", IceCream}, {"snowman", Snowman}, {"owl", Owl},           {"turtle", Turtle}};
    return motifs;
}

// The motifs place their shapes on this 960 by 960 canvas with fixed numbers, 480 being the
// middle, so the size cannot be changed here alone.
std::string Header() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"960\" viewBox=\"0 0 960 960\">\n";
}

std::string Silhouette(const Picture& pic) {
    std::string s = Header();
    // One gradient over the whole canvas, so overlapping parts of the outline show no seams.
    s += "  <defs><linearGradient id=\"sil\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"60\" x2=\"0\" y2=\"920\"><stop offset=\"0\" "
         "stop-color=\"" + Hsl(pic.hue + 230, 0.45, 0.68) + "\"/><stop offset=\"1\" stop-color=\"" + Hsl(pic.hue + 230, 0.42, 0.46) +
         "\"/></linearGradient></defs>\n";
    std::string shapes;
    // The shapes are joined once and used in two groups. They carry no paint, so they take on
    // whatever their group sets.
    for (const auto& o : pic.outline) shapes += o;
    // This pale group lies underneath and is widened by a stroke of 20. The gradient group covers
    // its inner part, so a rim of 10 remains around the silhouette.
    s += "  <g fill=\"#FFFFFF\" fill-opacity=\".5\" stroke=\"#FFFFFF\" stroke-opacity=\".5\" stroke-width=\"20\" stroke-linejoin=\"round\">" +
         shapes + "</g>\n";
    s += "  <g fill=\"url(#sil)\">" + shapes + "</g>\n</svg>\n";
    return s;
}

std::string Finished(const Picture& pic) {
    std::string shapes;
    for (const auto& o : pic.outline) shapes += o;
    std::string s = Header();
    // A clip path with several children shows the union of them, so overlapping parts of the
    // outline cut nothing out of the art.
    s += "  <defs>" + pic.defs + "<clipPath id=\"shape\">" + shapes + "</clipPath></defs>\n";
    // A soft rim around the whole outline (under the fill, so only its outer half shows).
    s += "  <g fill=\"none\" stroke=\"#3A2E39\" stroke-opacity=\".3\" stroke-width=\"14\" stroke-linejoin=\"round\">" + shapes + "</g>\n";
    // The base colour fills the same shapes that clip the art, so a spot the art leaves bare shows
    // this colour and not a hole.
    s += "  <g fill=\"" + pic.base + "\">" + shapes + "</g>\n";
    s += "  <g clip-path=\"url(#shape)\">" + pic.art + "</g>\n";
    return s + "</svg>\n";
}

bool Write(const std::string& path, const std::string& text) {
    // An existing file is replaced. The folder must exist, because a stream does not create one;
    // opening then fails, the output does nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: nf_jigsawart PICTURE_LIST OUT_DIR\n  PICTURE_LIST lines: id motif seed\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "nf_jigsawart: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    int lineNo = 0, written = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so the number in an error message matches the line in an
        // editor.
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int id = 0;
        std::string motif;
        uint64_t seed = 0;
        // The three fields are separated by white space, and anything after the seed is ignored.
        // "6 fish 42" gives jigsaw_img_6.svg and jigsaw_img_c6.svg, while a line of blanks alone
        // counts as an error.
        if (!(fields >> id >> motif >> seed) || id < 1) {
            std::cerr << argv[1] << ":" << lineNo << ": expected \"id motif seed\"\n";
            return 1;
        }
        auto it = Motifs().find(motif);
        if (it == Motifs().end()) {
            std::cerr << argv[1] << ":" << lineNo << ": no motif \"" << motif << "\"\n";
            return 1;
        }
        // A new generator per line makes a picture depend on its own seed, not on the lines before
        // it, so the list can be reordered or extended.
        Rng rng(seed);
        const Picture pic = it->second(rng);
        const std::string dir = argv[2];
        // Both files come from the same Picture, which keeps their outlines equal. The run stops
        // at the first failure and leaves earlier files in place. A repeated id overwrites the
        // pair written before.
        if (!Write(dir + "/jigsaw_img_" + std::to_string(id) + ".svg", Silhouette(pic)) ||
            !Write(dir + "/jigsaw_img_c" + std::to_string(id) + ".svg", Finished(pic))) {
            std::cerr << "nf_jigsawart: cannot write into " << dir << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "nf_jigsawart: " << written << " pictures\n";
    return 0;
}
