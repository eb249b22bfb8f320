/*
 * Paints the textures of a player car from its model number alone, with no randomness, so the same
 * number gives the same pixels. The body goes through a grid of material, brightness and
 * saturation: each panel fills its base first and lays details over it, and a last pass turns the
 * grid into colour bytes and a paint-zone mask together, so the two cannot drift apart. That pass
 * must come after all panels are painted. Lights and cabin have no zones and skip the grid; they
 * are drawn straight with cairo, where later shapes likewise cover earlier ones.
 */
#include "content/textures/CarBodies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Cars.h"
#include "ids/TextureIds.h"

namespace {

// What a body pixel is made of. Paint and trim carry their zone; the rest stays outside every zone.
enum class Material : uint8_t { Paint, Trim, Grey, TailLight, Indicator };

// An aggregate, so Texel{Material::Grey, 0.08} leaves the saturation at its default, which the
// greys and lights ignore. Trim reads the saturation just as Paint does.
struct Texel {
    Material material = Material::Grey;
    double value = 0.5;       // 0-1 brightness
    double saturation = 0.8;  // paint only
};

// The floor holds for trim as well as main paint. 0.3 × 255 is 76.5 and rounds up to 77, so the
// stored byte does not fall below the limit either.
constexpr double k_MinPaintValue = 0.3;  // darker paint would not take a new colour visibly

// Hue 300 exactly: red and blue equal and highest, green lowest.
void PaintPixel(double v, double s, uint8_t* out) {
    // Value 1 and saturation 0.85 give top 255 and low 38, thus the pixel (255, 38, 255).
    const int top = static_cast<int>(std::lround(std::clamp(v, k_MinPaintValue, 1.0) * 255.0));
    const int low = static_cast<int>(std::lround(top * (1.0 - std::clamp(s, 0.2, 0.95))));
    out[0] = static_cast<uint8_t>(top);
    // With the saturation held to at least 0.2, low already lies well under top. The min is a
    // backstop: green equal to the other two would make a grey, which has no hue to recolour.
    out[1] = static_cast<uint8_t>(std::min(low, top - 1));
    out[2] = static_cast<uint8_t>(top);
}

// Hue 200: blue highest, red lowest, green two thirds of the way from red to blue (a span divisible by 3).
void TrimPixel(double v, double s, uint8_t* out) {
    // Value 1 and saturation 0.75 give top 255 and span 191, cut to 189 so that it divides by 3.
    // The pixel is (66, 192, 255): green stands 126 of 189 above red, exactly two thirds, which is
    // hue 200.
    const int top = static_cast<int>(std::lround(std::clamp(v, k_MinPaintValue, 1.0) * 255.0));
    int span = static_cast<int>(std::lround(top * std::clamp(s, 0.2, 0.95)));
    // Cutting down rather than up keeps red from going below zero. The floor of 3 keeps the three
    // channels apart, since a span of 0 would be a hueless grey.
    span = std::max(3, span - span % 3);
    out[0] = static_cast<uint8_t>(top - span);
    out[1] = static_cast<uint8_t>(top - span / 3);
    out[2] = static_cast<uint8_t>(top);
}

// The lower limit is 0 here, not the paint floor, so rubber at 0.08 becomes byte 20 and stays
// nearly black. The clamp also keeps a value above 1 from wrapping round in the byte cast.
void GreyPixel(double v, uint8_t* out) {
    const auto g = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    out[0] = out[1] = out[2] = g;
}

// The stripes, two-tones and pinstripes that tell one car's livery from another's.
enum class Livery { Clean, SideStripe, RacingStripes, TwoTone, Pinstripe };
// The order is part of each car's look, as the model number modulo 5 picks the entry: model 7
// takes index 2, TwoTone. Moving or adding an entry repaints existing cars.
constexpr Livery k_Liveries[] = {Livery::SideStripe, Livery::RacingStripes, Livery::TwoTone, Livery::Pinstripe,
                                 Livery::Clean};

// Holds one car's body while it is painted, with y down from the top as in the panel rectangles.
// Construct it, call PaintAll, then Finish; use a new painter for each car and variant.
class BodyPainter {
public:
    // The model must be a valid index into PlayerCars(), and neither lookup takes a negative
    // number: the cast to size_t would turn it into a huge index.
    explicit BodyPainter(int model, bool menu)
        : m_model(model), m_menu(menu), m_texels(static_cast<size_t>(k_CarBodySide * k_CarBodySide)) {
        const PlayerCarContent& car = PlayerCars()[static_cast<size_t>(model)];
        // Higher classes shine more: carClass 2 gives 0.15 + 0.2 = 0.35.
        m_gloss = 0.15 + 0.1 * car.carClass;
        m_livery = k_Liveries[static_cast<size_t>(model) % std::size(k_Liveries)];
    }

    // The six panel rectangles tile the whole square without overlap, and each method stays inside
    // its own, so their order among themselves is free. A panel left out would show the default
    // mid grey.
    void PaintAll() {
        SidePanel();
        TopPanel();
        FrontFace();
        RearFace();
        Glass();
        Trim();
    }

    CarBodyArt Finish() const {
        CarBodyArt art;
        // Starts opaque. The loop below writes only red, green and blue, so this is where the
        // alpha of 255 comes from.
        art.picture = Plain(k_CarBodySide, k_CarBodySide, 0, 0, 0, 255);
        art.zones.width = k_CarBodySide;
        art.zones.zones.resize(m_texels.size());
        for (int y = 0; y < k_CarBodySide; ++y) {
            for (int x = 0; x < k_CarBodySide; ++x) {
                const Texel& t = At(x, y);
                uint8_t* out = art.picture.At(x, y);
                // Stays 0, outside every zone, unless the material is Paint or Trim.
                uint8_t zone = 0;
                switch (t.material) {
                    case Material::Paint:
                        PaintPixel(t.value, t.saturation, out), zone = k_PaintZoneMain;
                        break;
                    case Material::Trim:
                        TrimPixel(t.value, t.saturation, out), zone = k_PaintZoneTrim;
                        break;
                    case Material::Grey:
                        GreyPixel(t.value, out);
                        break;
                    case Material::TailLight:
                        // Only red follows the brightness; green and blue stay fixed, so a darker
                        // strip of the lamp turns a deeper red.
                        out[0] = static_cast<uint8_t>(std::lround(255 * t.value)), out[1] = 20, out[2] = 24;
                        break;
                    case Material::Indicator:
                        out[0] = static_cast<uint8_t>(std::lround(255 * t.value));
                        out[1] = static_cast<uint8_t>(std::lround(150 * t.value)), out[2] = 10;
                        break;
                }
                // The zones follow the stored rows, bottom-up.
                art.zones.zones[static_cast<size_t>((k_CarBodySide - 1 - y) * k_CarBodySide + x)] = zone;
            }
        }
        return art;
    }

private:
    // No range check: x = 256 would silently hit the first pixel of the next row, so rectangles
    // must stay within 0-256.
    Texel& At(int x, int y) { return m_texels[static_cast<size_t>(y * k_CarBodySide + x)]; }
    const Texel& At(int x, int y) const { return m_texels[static_cast<size_t>(y * k_CarBodySide + x)]; }

    // Right and bottom edges are exclusive, and a rectangle with no width or height paints
    // nothing. The callback's result is stored only after it returns, so it may read At(x, y) to
    // keep what is already there, as the wheel arches do.
    template <typename F>
    void Fill(const BodyRect& r, F texelAt) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) At(x, y) = texelAt(x, y);
    }
    // Saturation 0 suits greys and lights. For Trim pass a real one, or TrimPixel raises it to 0.2
    // and the colour looks washed out.
    void Solid(const BodyRect& r, Material m, double v, double s = 0.0) {
        Fill(r, [&](int, int) { return Texel{m, v, s}; });
    }

    // Paint lit from above: bright near the shoulder line, darker towards the sill, a gloss band that the
    // showroom variant makes wider and brighter.
    Texel PaintAt(Material m, double across, double gloss) const {
        // across runs from 0 at the lit edge to 1 at the dark one. The highlight is a bell curve
        // centred at 0.3; it has fallen to about 0.37 at 0.12 to either side.
        const double shoulder = std::exp(-std::pow((across - 0.3) / 0.12, 2.0));
        // At across 0.3 with gloss 0.35 this is 0.55 + 0.168 + 0.35 = 1.068, capped to 1 below. At
        // across 1 the bell has vanished and 0.55 is left, well above the paint floor.
        const double v = 0.55 + 0.4 * (1.0 - across) * 0.6 + gloss * shoulder;
        // The highlight loses colour as it brightens, as a reflection does: in the same example
        // the saturation drops from 0.85 to 0.675.
        const double s = 0.85 - 0.5 * gloss * shoulder;
        return {m, std::min(v, 1.0), s};
    }

    // Works from the back forward: paint and livery, then sills, seams, handles, arches and lamps.
    // Changing that order would let the base fill wipe the details.
    void SidePanel() {
        const BodyRect& r = k_BodySidePanel;
        const double gloss = m_menu ? m_gloss + 0.2 : m_gloss;
        // Three heights, 50, 54 or 58, by model modulo 3. Since the livery goes by modulo 5,
        // livery and height together repeat only every 15 models.
        const int stripeTop = 50 + m_model % 3 * 4;
        Fill(r, [&](int x, int y) {
            const double across = static_cast<double>(y - r.y0) / (r.y1 - r.y0);
            bool trim = false;
            switch (m_livery) {
                case Livery::SideStripe:
                    // Holds up to x = 180. Behind that the upper edge climbs a pixel for every 8,
                    // by 75 / 8 = 9 at x = 255, while the lower edge stays level, so the stripe
                    // widens to 19 pixels.
                    trim = y >= stripeTop && y < stripeTop + 10;
                    break;
                case Livery::RacingStripes:
                    trim = y >= stripeTop + 2 && y < stripeTop + 6;
                    break;
                case Livery::TwoTone:
                    // Reaches the bottom of the panel, though the sill fill below replaces rows
                    // 86-95.
                    trim = y >= 62;
                    break;
                case Livery::Pinstripe:
                    // Two lines of one pixel each, with two rows of paint between them.
                    trim = y == stripeTop || y == stripeTop + 3;
                    break;
                case Livery::Clean:
                    break;
            }
            // A sweep that lifts the stripe towards the rear on the sportier cars.
            if (m_livery == Livery::SideStripe && x > 180) trim = y >= stripeTop - (x - 180) / 8 && y < stripeTop + 10;
            return PaintAt(trim ? Material::Trim : Material::Paint, across, gloss);
        });
        // Sills in trim colour, door seams and handles, wheel arches in rubber.
        Fill({0, 86, 256, 96}, [&](int, int y) { return Texel{Material::Trim, 0.45 + 0.02 * (95 - y), 0.7}; });
        // One pixel wide, ending at row 86 so that the sill runs on unbroken beneath the doors.
        for (int seam : {96, 164}) Solid({seam, 10, seam + 1, 86}, Material::Grey, 0.12);
        for (int handle : {140, 205}) Solid({handle, 38, handle + 12, 42}, Material::Grey, 0.8);
        for (int arch : {40, 200}) {
            // The circle's centre lies on the panel's lower edge, so only its upper half shows, in
            // rows 73-95. Pixels of the box outside it return their old texel, which keeps stripe
            // and sill around the wheel; hence the arches come after both.
            Fill({arch - 24, 62, arch + 24, 96}, [&](int x, int y) {
                const double dx = x - arch;
                const double dy = y - 96;
                return dx * dx + dy * dy < 24.0 * 24.0 ? Texel{Material::Grey, 0.08} : At(x, y);
            });
        }
        Solid({4, 30, 12, 38}, Material::Indicator, 0.95);
        // Mirror caps in trim colour: every car shows zone 2 somewhere.
        Solid({70, 20, 84, 28}, Material::Trim, 0.7, 0.75);
    }

    void TopPanel() {
        const BodyRect& r = k_BodyTopPanel;
        const double gloss = m_menu ? m_gloss + 0.25 : m_gloss;
        Fill(r, [&](int x, int y) {
            // 0 on the car's centre line and 1 at the outer edge, so both halves are lit alike.
            // Scaled by 0.8 below, it puts the highlight of PaintAt 12 pixels from the centre, in
            // rows 116 and 140.
            const double across = std::abs((y - r.y0) / static_cast<double>(r.y1 - r.y0) - 0.5) * 2.0;
            const int centre = (r.y0 + r.y1) / 2;
            bool trim = false;
            // Two stripes of 7 rows each, with a gap of 5 rows along the centre line.
            if (m_livery == Livery::RacingStripes) trim = std::abs(y - centre) >= 3 && std::abs(y - centre) < 10;
            if (m_livery == Livery::Pinstripe) trim = std::abs(y - centre) < 2 && x < 200;
            // Covers x 97-167, which lies between the shut lines at 88 and 176.
            if (m_livery == Livery::TwoTone) trim = x > 96 && x < 168;  // a contrasting roof
            return PaintAt(trim ? Material::Trim : Material::Paint, across * 0.8, gloss);
        });
        // Shut lines of bonnet and boot.
        Solid({88, r.y0 + 4, 89, r.y1 - 4}, Material::Grey, 0.15);
        Solid({176, r.y0 + 4, 177, r.y1 - 4}, Material::Grey, 0.15);
    }

    void FrontFace() {
        const BodyRect& r = k_BodyFrontFace;
        // 48 is the height of the face, 160 to 208, so across stays below 1. The gloss is the
        // plain one: the menu variant shines more on the sides and top only.
        Fill(r, [&](int, int y) { return PaintAt(Material::Paint, (y - r.y0) / 48.0, m_gloss); });
        Fill({24, 184, 104, 200}, [&](int x, int y) {  // grille bars
            return Texel{Material::Grey, (x + y) % 4 < 2 ? 0.1 : 0.25};
        });
        for (int lamp : {6, 100}) {
            // A gentle ripple between 0.75 and 0.95, repeating about every 12.6 pixels. Counting
            // from the lamp's own left edge makes both lamps identical.
            Fill({lamp, 168, lamp + 22, 180}, [&](int x, int) {
                return Texel{Material::Grey, 0.85 + 0.1 * std::sin((x - lamp) * 0.5)};
            });
        }
        Solid({0, 202, 128, 208}, Material::Grey, 0.2);  // bumper lip
    }

    void RearFace() {
        const BodyRect& r = k_BodyRearFace;
        Fill(r, [&](int, int y) { return PaintAt(Material::Paint, (y - r.y0) / 48.0, m_gloss); });
        for (int lamp : {132, 226}) {
            Fill({lamp, 168, lamp + 26, 180}, [&](int x, int) {
                // The comparison counts as 1 or 0, giving strips three pixels wide: 0.95 for x
                // 132-134, 0.7 for 135-137, and so on.
                return Texel{Material::TailLight, 0.7 + 0.25 * ((x - lamp) % 6 < 3)};
            });
        }
        Solid({170, 184, 214, 196}, Material::Grey, 0.92);  // number plate
        // The dark strip leaves a margin of 2 pixels at the sides and 4 above and below, and has
        // to follow the white plate it lies on.
        Solid({172, 188, 212, 192}, Material::Grey, 0.2);
        Solid({128, 202, 256, 208}, Material::Grey, 0.2);
    }

    void Glass() {
        const BodyRect& r = k_BodyGlass;
        Fill(r, [&](int x, int y) {
            // The streaks are 15 pixels wide and 96 apart, and move 2 pixels right with each row
            // down: in the top row they cover x 23-37, 119-133 and 215-229. A negative remainder
            // keeps its sign in C++, so no streak appears where x is less than twice the row.
            const double streak = std::abs((x - 2 * (y - r.y0)) % 96 - 30) < 8 ? 0.25 : 0.0;
            return Texel{Material::Grey, 0.12 + 0.1 * (y - r.y0) / 32.0 + streak};
        });
    }

    void Trim() {
        const BodyRect& r = k_BodyTrim;
        // The upper 8 rows darken from 0.95 to 0.67, then the value jumps down to 0.35 and climbs
        // to 0.70. That sudden step is what reads as a horizon.
        Fill({0, r.y0, 128, r.y1}, [&](int, int y) {  // chrome: a sharp horizon in the reflection
            return Texel{Material::Grey, y - r.y0 < 8 ? 0.95 - 0.04 * (y - r.y0) : 0.35 + 0.05 * (y - r.y0 - 8)};
        });
        Solid({128, r.y0, 256, r.y1}, Material::Grey, 0.09);
    }

    int m_model = 0;
    // Changes only the gloss, never a material, so a car's paint zones are the same in both
    // variants.
    bool m_menu = false;
    double m_gloss = 0.2;
    Livery m_livery = Livery::Clean;
    // One texel a pixel, row after row, sized in the constructor and not resized afterwards.
    std::vector<Texel> m_texels;
};

}  // namespace

CarBodyArt CarBody(int model, bool menu) {
    BodyPainter painter(model, menu);
    painter.PaintAll();
    return painter.Finish();
}

// The opening cairo_paint covers all of the surface, so the texture is opaque throughout.
Picture CarLights(int model) {
    return Draw(64, 64, [model](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
        cairo_paint(cr);
        // Headlights (top left), tail lights (top right), grille mesh (bottom left), wheel hub (bottom right).
        cairo_pattern_t* lamp = cairo_pattern_create_radial(w * 0.25, h * 0.25, 1, w * 0.25, h * 0.25, w * 0.22);
        // The gradient ends 14 pixels from the lamp's centre, but the corners of its square lie
        // almost 20 away. Cairo extends a gradient's last colour by default, so the corners get
        // the darker stop.
        cairo_pattern_add_color_stop_rgb(lamp, 0, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgb(lamp, 1, 0.55, 0.6, 0.65);
        cairo_set_source(cr, lamp);
        cairo_rectangle(cr, 2, 2, w / 2 - 4, h / 2 - 4);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this releases only ours and does
        // not disturb the drawing.
        cairo_pattern_destroy(lamp);
        cairo_set_source_rgb(cr, 0.85, 0.05, 0.08);
        cairo_rectangle(cr, w / 2 + 2, 2, w / 2 - 4, h / 2 - 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1.0, 0.4, 0.35);
        for (int i = 0; i < 3; ++i) {
            // Bars at x 37, 46 and 55, each 5 wide, all within the red block that spans 34 to 62.
            cairo_rectangle(cr, w / 2 + 5 + i * 9, 6, 5, h / 2 - 12);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
        cairo_set_line_width(cr, 1.0);
        // Spacing 3, 4 or 5 pixels: model 5 gives 3 + 2 = 5, the coarsest mesh.
        const int mesh = 3 + model % 3;
        for (int i = 0; i < 32; i += mesh) {
            // Each step adds a pair of crossing diagonals to one path, stroked once after the
            // loop. The last pairs lean beyond x = 32 into the hub's quarter, so the hub must be
            // drawn later to lie on top.
            cairo_move_to(cr, i, h / 2);
            cairo_line_to(cr, i + 16, h);
            cairo_move_to(cr, i + 16, h / 2);
            cairo_line_to(cr, i, h);
        }
        cairo_stroke(cr);
        const double cx = w * 0.75;
        const double cy = h * 0.75;
        cairo_set_source_rgb(cr, 0.75, 0.76, 0.78);
        cairo_arc(cr, cx, cy, 14, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
        // 5 to 7 dark discs of radius 3, set 8 from the centre. They reach 11 of the hub's 14
        // pixels, and even 7 of them stand about 6.9 apart, so they do not touch; 9 would overlap.
        const int spokes = 5 + model % 3;
        for (int i = 0; i < spokes; ++i) {
            const double a = 2 * M_PI * i / spokes;
            cairo_arc(cr, cx + 8 * std::cos(a), cy + 8 * std::sin(a), 3, 0, 2 * M_PI);
            // Filling also clears the path. Without it the next arc would be joined to this one by
            // a line.
            cairo_fill(cr);
        }
    });
}

Picture CarCabin(int model) {
    static const Rgb k_Seats[] = {{0.1, 0.1, 0.1}, {0.45, 0.12, 0.1}, {0.55, 0.45, 0.3}, {0.15, 0.2, 0.35}};
    // Four seat colours in turn: models 2, 6 and 10 share index 2.
    const Rgb seat = k_Seats[static_cast<size_t>(model) % std::size(k_Seats)];
    return Draw(64, 64, [seat](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.17);
        cairo_paint(cr);
        SetRgb(cr, seat);
        cairo_rectangle(cr, 4, 4, w / 2 - 8, h / 2 - 8);
        cairo_rectangle(cr, w / 2 + 4, 4, w / 2 - 8, h / 2 - 8);
        cairo_fill(cr);
        SetRgb(cr, Scale(seat, 0.7));
        // Four seams in rows 8, 14, 20 and 26. The last ends at 28, the seat's lower edge, so a
        // fifth would run out of the seat.
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, 6, 8 + i * 6, w / 2 - 12, 2);
            cairo_rectangle(cr, w / 2 + 6, 8 + i * 6, w / 2 - 12, 2);
        }
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);  // dashboard with two dials
        cairo_rectangle(cr, 0, h / 2, w, h / 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_line_width(cr, 1.2);
        for (double cx : {w * 0.3, w * 0.55}) {
            // Each dial is stroked by itself, as one path for both would draw a line from the
            // first to the second. With radius 6 around row 40 they fit in the dashboard's rows
            // 32-48.
            cairo_arc(cr, cx, h * 0.625, 6, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.21);  // steering wheel
        cairo_set_line_width(cr, 3);
        // Shares its centre column with the left dial and reaches up over the dashboard, so it
        // comes last. Its lower edge, 54.4 + 8 + 1.5 = 63.9, just fits in the 64 rows.
        cairo_arc(cr, w * 0.3, h * 0.85, 8, 0, 2 * M_PI);
        cairo_stroke(cr);
    });
}
