/*
 * Paints the trailer one frame at a time, working out the whole picture from the frame number and
 * storing no animation state between frames. DrawFrame turns the number into a beat of the title
 * theme and hands it to the one section whose range holds it. Each section subtracts its own start
 * beat to get a local time that drives its movement and fades. Layers are painted back to front,
 * so the order of calls inside a section decides what covers what. The fonts must be loaded
 * through Init before a frame is drawn, since the sections set text with them.
 */
#include "content/trailer/Trailer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/music/TitleTheme.h"
#include "content/trailer/CityCards.h"
#include "content/trailer/Silhouettes.h"
#include "ids/Cities.h"

namespace {

constexpr double k_Pi = 3.14159265358979323846;
constexpr double W = k_TrailerWidth;
constexpr double H = k_TrailerHeight;
constexpr double k_BeatsPerBar = music::k_BeatsPerBar;

// Where the pictures change, in beats of the title theme.
constexpr double k_PassesBeat = k_TitleGrooveBar * k_BeatsPerBar;  // 4: cars pass on the highway
constexpr double k_CitiesBeat = k_TitleHookBar * k_BeatsPerBar;    // 20: a city a beat
// Follows from the number of cities, while the words start on a fixed bar. With 12 cities the hero
// runs from beat 32 to 36; each further city would take a beat from it.
constexpr double k_HeroBeat = k_CitiesBeat + k_CityCount;          // 32: the supercar and the numbers
constexpr double k_WordsBeat = k_TitleBuildBar * k_BeatsPerBar;    // 36: four words on four beats
constexpr double k_LogoBeat = k_TitleHitBar * k_BeatsPerBar;       // 40: the logo on the last chord
constexpr double k_EndBeat = k_TitleThemeBars * k_BeatsPerBar;     // 44
// Four passes of four beats fill beats 4 to 20 exactly, so a longer pass would be cut off by the
// first city.
constexpr double k_PassBeats = 4.0;

const Rgb k_Amber{1.0, 0.70, 0.15};
const Rgb k_White{1.0, 1.0, 1.0};
const Rgb k_Ink{0.04, 0.03, 0.06};

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Starts fast and settles gently: 0.5 gives 0.75. Expects 0 to 1, as the curve turns back down
// past 1.
double EaseOut(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

void Fill(cairo_t* cr, const Rgb& c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the full width between y0 and y1. The caller must leave no unfinished path behind, because
// cairo_fill would paint that too. The context holds its own reference to the pattern, and ours is
// dropped at the end.
void Gradient(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, y0, W, y1 - y0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Text centred on cx, white on a dark outline.
void Title(cairo_t* cr, const GeneratorFonts& fonts, const char* text, double cx, double baseline, double size,
           const Rgb& colour = k_White, double alpha = 1.0) {
    UseFont(cr, fonts.Bold(), size, 0.18);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the inked shape, not the advance width: the bearing is the gap before the ink, so it
    // is taken off as well.
    cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), baseline);
    cairo_text_path(cr, text);
    Fill(cr, k_Ink, 0.9 * alpha);
    cairo_set_line_width(cr, std::max(3.0, size * 0.12));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke lies half inside the letters. Keeping the path lets the fill cover that inner
    // half, so the outline shows only around them.
    cairo_stroke_preserve(cr);
    Fill(cr, colour, alpha);
    cairo_fill(cr);
}

// The logo: "ZENTRIX" in white running into amber, and a bigger "5" in hot orange. `reveal` 0-1 brings the
// letters in one by one from the right, the 5 last; `shine` 0-1 runs a light across the letters.
class Logo {
public:
    // Measures the word and the 5 at their own sizes, so that word, gap and 5 are centred on cx as
    // one block. The finished width is used whatever the reveal, which keeps the letters from
    // shifting as others arrive. The fonts are held by reference and must outlive the logo.
    Logo(cairo_t* cr, const GeneratorFonts& fonts, double cx, double baseline, double size)
        : m_cr(cr), m_fonts(fonts), m_baseline(baseline), m_size(size) {
        UseFont(cr, fonts.Bold(), size, k_Slant);
        cairo_text_extents_t word;
        cairo_text_extents(cr, k_Word, &word);
        UseFont(cr, fonts.Bold(), FiveSize(), k_Slant);
        cairo_text_extents(cr, "5", &m_five);
        m_x0 = cx - (word.x_advance + Gap() + m_five.x_advance) / 2;
        m_fiveX = m_x0 + word.x_advance + Gap();
    }

    // Splits the reveal into eight equal steps, seven letters and then the 5. The default shine
    // lies outside 0 to 1 and so draws no sheen.
    void Draw(double reveal, double shine = -1.0) const {
        cairo_save(m_cr);
        cairo_new_path(m_cr);
        WordPath(reveal);
        cairo_pattern_t* metal = cairo_pattern_create_linear(0, m_baseline - m_size, 0, m_baseline);
        cairo_pattern_add_color_stop_rgb(metal, 0.0, 1.0, 1.0, 1.0);
        cairo_pattern_add_color_stop_rgb(metal, 1.0, k_Amber.r, k_Amber.g, k_Amber.b);
        Outlined(metal, 1.0, 0.12);
        // The last eighth of the reveal, stretched to 0-1: a reveal of 0.9375 gives 0.5.
        const double fiveIn = Clamp01((reveal - k_Letters / Steps()) * Steps());
        if (fiveIn > 0.0) {
            // Scale of the 5, from 2.8 down to 1. Halfway in, EaseOut gives 0.75 and the scale is
            // 1.45.
            const double slam = 1.0 + 1.8 * (1.0 - EaseOut(fiveIn));  // the 5 lands hard
            const double mx = m_fiveX + m_five.x_advance / 2, my = FiveBaseline() - m_five.height / 2;
            // Moving to the middle of the 5, scaling and moving back makes it shrink about its own
            // centre; scaling alone would also drag it across the screen.
            cairo_translate(m_cr, mx, my);
            cairo_scale(m_cr, slam, slam);
            cairo_translate(m_cr, -mx, -my);
            FivePath();
            cairo_pattern_t* hot =
                cairo_pattern_create_linear(0, FiveBaseline() - FiveSize() * 0.75, 0, FiveBaseline());
            cairo_pattern_add_color_stop_rgb(hot, 0.0, 1.0, 0.75, 0.15);
            cairo_pattern_add_color_stop_rgb(hot, 1.0, 0.85, 0.12, 0.05);
            Outlined(hot, fiveIn, 0.14);
        }
        // Ends the scaling before the sheen, which works in unscaled coordinates.
        cairo_restore(m_cr);
        if (shine >= 0.0 && shine <= 1.0) Shine(shine);
    }

private:
    static constexpr const char* k_Word = "ZENTRIX";
    static constexpr int k_Letters = 7;
    static constexpr double k_Slant = 0.2;

    double FiveSize() const { return m_size * 1.45; }
    double Gap() const { return m_size * 0.25; }
    double FiveBaseline() const { return m_baseline + m_size * 0.12; }
    static double Steps() { return k_Letters + 1.0; }

    // Appends the visible letters to the current path without clearing it, so the caller starts a
    // new path first. Letter i moves while the reveal goes from i/8 to (i + 1)/8: at 0.5 the first
    // four are in place and the fifth is about to start. Each slides in from 160 pixels to the
    // right of its place.
    void WordPath(double reveal) const {
        UseFont(m_cr, m_fonts.Bold(), m_size, k_Slant);
        double x = m_x0;
        for (int i = 0; i < k_Letters; ++i) {
            const char letter[2] = {k_Word[i], 0};
            cairo_text_extents_t e;
            cairo_text_extents(m_cr, letter, &e);
            const double local = Clamp01((reveal - i / Steps()) * Steps());
            if (local > 0.0) {
                cairo_move_to(m_cr, x + (1.0 - EaseOut(local)) * 160.0, m_baseline);
                cairo_text_path(m_cr, letter);
            }
            // Hidden letters advance x too, so every letter has the same resting place at any
            // reveal.
            x += e.x_advance;
        }
    }

    // Selects its own font size again because WordPath leaves the smaller one set. It adds to the
    // current path, which lets Shine join the word and the 5 in one clip.
    void FivePath() const {
        UseFont(m_cr, m_fonts.Bold(), FiveSize(), k_Slant);
        cairo_move_to(m_cr, m_fiveX, FiveBaseline());
        cairo_text_path(m_cr, "5");
    }

    // Strokes the current path dark, then fills it with `fill`, which it releases.
    void Outlined(cairo_pattern_t* fill, double alpha, double outline) const {
        Fill(m_cr, k_Ink, alpha);
        cairo_set_line_width(m_cr, m_size * outline);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_cr);
        cairo_set_source(m_cr, fill);
        cairo_fill(m_cr);
        cairo_pattern_destroy(fill);
    }

    // A diagonal sheen crossing the letters, clipped to them.
    void Shine(double shine) const {
        cairo_save(m_cr);
        cairo_new_path(m_cr);
        // Uses the full reveal, so the clip covers the letters at rest and the sheen suits only a
        // finished logo.
        WordPath(1.0);
        FivePath();
        cairo_clip(m_cr);
        const double span = m_fiveX + m_five.x_advance - m_x0;
        // The middle of the band travels from 60 pixels left of the word to 60 pixels right of the
        // 5.
        const double sx = m_x0 - 60 + shine * (span + 120);
        // The gradient line leans, which tilts the band. Both ends are transparent and carry on
        // outwards, so painting the whole clip brightens only the band.
        cairo_pattern_t* p = cairo_pattern_create_linear(sx - 30, m_baseline, sx + 30, m_baseline - FiveSize());
        cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(m_cr, p);
        cairo_paint(m_cr);
        cairo_pattern_destroy(p);
        cairo_restore(m_cr);
    }

    cairo_t* m_cr = nullptr;
    const GeneratorFonts& m_fonts;
    double m_baseline = 0.0;
    double m_size = 0.0;
    cairo_text_extents_t m_five{};
    double m_x0 = 0.0;
    double m_fiveX = 0.0;
};

// Whitens the whole canvas at beat `at`, fading to nothing over 0.35 of a beat. Outside that
// window it does nothing, so it can be called on each frame; it belongs after the picture it
// lights.
void Flash(cairo_t* cr, double beat, double at, double strength = 0.8) {
    const double since = beat - at;
    if (since < 0.0 || since > 0.35) return;
    Fill(cr, k_White, strength * (1.0 - since / 0.35));
    cairo_paint(cr);
}

// Sections -----------------------------------------------------------------------------------------------

void Intro(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    Gradient(cr, {0.01, 0.01, 0.04}, {0.06, 0.05, 0.16}, 0, H);
    const double glow = Clamp01(beat / 4.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H * 0.62, 10, W / 2, H * 0.62, 300);
    cairo_pattern_add_color_stop_rgba(p, 0.0, k_Amber.r, k_Amber.g * 0.8, 0.1, 0.55 * glow);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int s = 0; s < 14; ++s) {  // light streaks rushing to the centre
        // Each streak repeats its run, and the offset of 0.37 keeps neighbours out of step. The
        // opacity reaches zero as the phase reaches 1, which hides the jump back to the start.
        const double phase = std::fmod(beat * 0.6 + s * 0.37, 1.0);
        const double y = H * 0.62 + (s - 7) * 9.0 * (1.0 + phase * 3);
        const double len = 40 + phase * 200;
        // Odd streaks come from the right edge and even ones from the left. The leading end of
        // both reaches the middle at phase 1.
        const double xs = s % 2 ? W - phase * W * 0.5 : phase * W * 0.5 - len;
        Fill(cr, k_Amber, 0.25 * (1.0 - phase));
        cairo_rectangle(cr, xs, y, len, 1.5);
        cairo_fill(cr);
    }
    // The reveal ends at beat 3.6, so each letter takes 0.45 of a beat, the 5 starts at 3.15, and
    // the whole logo stands briefly before the cut at 4.
    Logo(cr, fonts, W / 2, H * 0.58, 48).Draw(Clamp01(beat / 3.6));
}

void Highway(cairo_t* cr, double beat, double roadY) {
    Gradient(cr, {0.18, 0.08, 0.30}, {0.98, 0.55, 0.30}, 0, roadY);
    cairo_pattern_t* sun = cairo_pattern_create_radial(W * 0.3, roadY - 20, 5, W * 0.3, roadY - 20, 160);
    cairo_pattern_add_color_stop_rgba(sun, 0.0, 1.0, 0.9, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(sun, 1.0, 1.0, 0.6, 0.3, 0.0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    const double scroll = beat * 18.0;  // the far city drifts by
    Fill(cr, {0.10, 0.04, 0.14});
    for (int b = 0; b < 24; ++b) {
        // Adding 2000 keeps the value positive, since fmod would keep a minus sign; by beat 20 the
        // scroll is only 360. Subtracting 40 lets a building 30 wide leave the left edge fully
        // before it wraps round to the right.
        const double x = std::fmod(b * 37.0 - scroll + 2000.0, W + 60) - 40;
        const double h = 25 + (b * 53) % 70;
        cairo_rectangle(cr, x, roadY - h, 30, h);
    }
    cairo_fill(cr);
    // Painted after the sun and the city, so the road hides the sun's lower half.
    Gradient(cr, {0.10, 0.09, 0.12}, {0.03, 0.03, 0.04}, roadY, H);
    Fill(cr, {0.55, 0.55, 0.60});  // the guard rail
    cairo_rectangle(cr, 0, roadY + 2, W, 3);
    cairo_fill(cr);
    Fill(cr, {0.95, 0.90, 0.70}, 0.8);  // lane dashes racing past
    // Only the remainder within one 80-pixel spacing matters, as the row repeats. At beat 5 it is
    // 1300 mod 80 = 20, so the first dash starts at -20.
    const double dashes = std::fmod(beat * 260.0, 80.0);
    for (double x = -dashes; x < W; x += 80) {
        cairo_rectangle(cr, x, H - 22, 44, 4);
    }
    cairo_fill(cr);
}

struct Pass {
    BodyStyle style = BodyStyle::Saloon;
    BodyStyle chaser = BodyStyle::Saloon;
    bool chased = false;
};

// One vehicle a bar, crossing from right to left; the last is chased by the police.
const Pass k_Passes[4] = {
    {BodyStyle::CityHatch}, {BodyStyle::Bike}, {BodyStyle::Muscle}, {BodyStyle::Coupe, BodyStyle::Police, true}};

// Draws the streaks first, so the body covers their first tenth of its length. Wheels and light
// bar follow the beat: the bar changes phase every eighth of a beat.
void Vehicle(cairo_t* cr, BodyStyle style, double x, double groundY, double length, double beat, unsigned seed) {
    VehicleLook look;
    look.wheelTurn = -beat * 9.0;
    look.lightBarRed = std::fmod(beat * 4.0, 1.0) < 0.5;
    DrawSpeedStreaks(cr, x + length * 0.9, groundY - 4, 180, length * 0.3, k_Amber, seed);
    DrawVehicle(cr, style, x, groundY, length, look);
}

void Passes(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    const double groundY = H - 30;
    Highway(cr, beat, H * 0.70);
    // The cap keeps the index inside k_Passes. Beat 17 gives pass 3 with a local time of 1.
    const int pass = std::min(3, static_cast<int>((beat - k_PassesBeat) / k_PassBeats));
    const double local = beat - k_PassesBeat - pass * k_PassBeats;
    const Pass& p = k_Passes[pass];
    const double length = 230.0;
    // The chase is 530 pixels long: two vehicles and a gap of 70. It therefore crosses faster than
    // a single one, about 271 pixels a beat against 192.
    const double convoy = p.chased ? 2 * length + 70 : length;
    const double travel = (W + convoy + 20) / 3.8;  // pixels a beat: in at the bar's start, out at its end
    // The front is at 490, just off the right edge, at local beat 0.1. At 3.9 a single vehicle is
    // at -240, and so is the police car in the chase, each with its rear 10 pixels past the left
    // edge.
    const double x = W + 10 - (local - 0.1) * travel;
    Vehicle(cr, p.style, x, groundY, length, beat, static_cast<unsigned>(pass));
    if (p.chased) Vehicle(cr, p.chaser, x + length + 70, groundY, length, beat, 9u);
    Logo(cr, fonts, 62, 30, 16).Draw(1.0);
}

void Cities(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    // Whole beats choose the city and the rest is its progress: beat 23.25 shows city 3 at 0.25.
    // The clamp keeps the index valid.
    const int city = std::clamp(static_cast<int>(beat - k_CitiesBeat), 0, k_CityCount - 1);
    const double progress = beat - k_CitiesBeat - city;
    DrawCityCard(cr, fonts, city, W, H, progress);
    Flash(cr, beat, k_CitiesBeat + city, 0.4);
}

void Hero(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    const double local = beat - k_HeroBeat;
    Gradient(cr, {0.02, 0.02, 0.08}, {0.12, 0.10, 0.25}, 0, H * 0.72);
    Gradient(cr, {0.06, 0.06, 0.08}, {0.01, 0.01, 0.02}, H * 0.72, H);
    const double length = 280.0;
    // A full crossing would take 4.4 beats but the section lasts 4, so the cut comes while the
    // rear of the car is still in view.
    const double x = W - local * (W + length) / 4.4;  // slower: the camera lingers on it
    // The nitro flame behind the car, blue at the nozzle to orange at the tip.
    const double fx = x + length, fy = H - 52;
    cairo_pattern_t* flame = cairo_pattern_create_linear(fx, fy, fx + 110, fy);
    cairo_pattern_add_color_stop_rgba(flame, 0.0, 0.4, 0.6, 1.0, 0.95);
    cairo_pattern_add_color_stop_rgba(flame, 0.4, 1.0, 0.6, 0.2, 0.7);
    cairo_pattern_add_color_stop_rgba(flame, 1.0, 1.0, 0.3, 0.1, 0.0);
    cairo_set_source(cr, flame);
    cairo_move_to(cr, fx, fy - 7);
    // The sine moves the tip between 90 and 130 pixels behind the car, which makes the flame
    // flicker.
    cairo_line_to(cr, fx + 110 + 20 * std::sin(beat * 20), fy);
    cairo_line_to(cr, fx, fy + 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(flame);
    Vehicle(cr, BodyStyle::Wedge, x, H - 30, length, beat, 21u);
    Title(cr, fonts, local < 2.0 ? "12 CITIES" : "30 CARS AND BIKES", W / 2, H * 0.30, 34);
}

struct Word {
    const char* text = "";
    BodyStyle style = BodyStyle::Saloon;
    Rgb background{};
};

const Word k_Words[4] = {
    {"RIVALS", BodyStyle::Saloon, {0.55, 0.30, 0.02}},
    {"TRAFFIC", BodyStyle::Pickup, {0.05, 0.25, 0.45}},
    {"POLICE", BodyStyle::Police, {0.10, 0.05, 0.35}},
    {"NITRO", BodyStyle::Wedge, {0.02, 0.35, 0.45}},
};

void Words(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    const int i = std::clamp(static_cast<int>(beat - k_WordsBeat), 0, 3);
    const double local = beat - k_WordsBeat - i;
    const Word& w = k_Words[i];
    Gradient(cr, w.background, k_Ink, 0, H);
    // A shake of up to 3 pixels that dies away before the next word. The title shrinks from 60 to
    // 52 over the same beat.
    const double shake = 3.0 * std::sin(beat * 40.0) * (1.0 - local);
    Vehicle(cr, w.style, W / 2 - 120 + shake - local * 30, H - 40, 240, beat, 30u + static_cast<unsigned>(i));
    Title(cr, fonts, w.text, W / 2, H * 0.36, 52 + 8 * (1.0 - local));
    Flash(cr, beat, k_WordsBeat + i, 0.5);
}

void Finale(cairo_t* cr, const GeneratorFonts& fonts, double beat) {
    const double local = beat - k_LogoBeat;
    Gradient(cr, {0.02, 0.02, 0.05}, {0.08, 0.05, 0.12}, 0, H);
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H * 0.48, 10, W / 2, H * 0.48, 260);
    cairo_pattern_add_color_stop_rgba(p, 0.0, k_Amber.r, k_Amber.g, k_Amber.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // The sheen crosses between 0.3 and 1.8 beats after the cut; the line below fades in from 0.8
    // to 1.6.
    Logo(cr, fonts, W / 2, H * 0.52, 54).Draw(1.0, Clamp01((local - 0.3) / 1.5));
    UseFont(cr, fonts.Regular(), 15);
    const char* line = "ARCADE STREET RACING";
    cairo_text_extents_t e;
    cairo_text_extents(cr, line, &e);
    Fill(cr, k_White, Clamp01((local - 0.8) / 0.8));
    cairo_move_to(cr, W / 2 - (e.x_bearing + e.width / 2), H * 0.70);
    cairo_show_text(cr, line);
    Flash(cr, beat, k_LogoBeat, 0.9);
    // Stays at 0 until beat 43 and is 0.5 at 43.5. It is painted last so that it darkens
    // everything, text included.
    const double fade = Clamp01((beat - (k_EndBeat - 1.0)) / 1.0);  // into black over the last beat
    Fill(cr, {0, 0, 0}, fade);
    cairo_paint(cr);
}

}  // namespace

bool TrailerPainter::Init() { return m_fonts.Load(); }

int TrailerPainter::FrameCount() const {
    // Rounds to the nearest frame, as a product a hair below a whole number would lose a frame if
    // cut short.
    return static_cast<int>(std::lround(k_EndBeat * 60.0 / k_TitleThemeBpm * k_TrailerFps));
}

void TrailerPainter::DrawFrame(cairo_t* cr, int frame) const {
    // With 44 beats in 20 s, frame 255 is 10.2 s in, at beat 22.44: city 2 at progress 0.44.
    const double beat = double(frame) / k_TrailerFps * k_TitleThemeBpm / 60.0;
    cairo_save(cr);
    if (beat < k_PassesBeat)
        Intro(cr, m_fonts, beat);
    else if (beat < k_CitiesBeat)
        Passes(cr, m_fonts, beat);
    else if (beat < k_HeroBeat)
        Cities(cr, m_fonts, beat);
    else if (beat < k_WordsBeat)
        Hero(cr, m_fonts, beat);
    else if (beat < k_LogoBeat)
        Words(cr, m_fonts, beat);
    else
        Finale(cr, m_fonts, beat);
    // Drawn over whichever section ran. The cities, words and finale make their own flashes.
    Flash(cr, beat, k_PassesBeat);
    Flash(cr, beat, k_HeroBeat, 0.6);
    cairo_restore(cr);
}
