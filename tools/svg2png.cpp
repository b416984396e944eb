// Build-time rasteriser for the game's art.
//
//   svg2png IN.svg OUT.png
//       Renders IN.svg at the pixel size its root width/height attributes state.
//   svg2png --contact OUT.png [--columns N] [--cell PX] IN.png...
//       Lays PNGs out on one labelled sheet over a checkerboard, to review the art at a glance.
//
// The output is written to a temporary file and renamed, so an interrupted build never leaves a
// half-written picture that looks up to date.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns 1 so that callers can report a problem and end with an exit code in one statement,
// `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "svg2png: %s\n", message.c_str());
    return 1;
}

// Borrows `surface`; the caller still destroys it, whichever way this returns. On failure `error`
// holds the text for Fail, and on success it is left untouched.
bool WriteSurface(cairo_surface_t* surface, const fs::path& out, std::string& error) {
    std::error_code ec;
    // The result in `ec` is not checked here, because a folder that could not be made shows up as
    // a failed write below. A bare file name has no parent path and skips this.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    fs::path temp = out;
    // Appending keeps the temporary file beside its target ("art/a.png" becomes "art/a.png.part"),
    // so the rename stays within one folder.
    temp += ".part";
    cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + temp.string() + ": " + cairo_status_to_string(status);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, out, ec);
    if (ec) {
        error = "cannot rename to " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Returns the process exit code. Every early return has to release what is held by then: the
// GError, the handle or the surface.
int Rasterise(const fs::path& in, const fs::path& out) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(in.c_str(), &gerror);
    if (!handle) {
        std::string message = in.string() + ": " + (gerror ? gerror->message : "unreadable");
        if (gerror) g_error_free(gerror);
        return Fail(message);
    }
    // Pixel sizes are authored in the file; refuse anything we would have to guess.
    double width = 0, height = 0;
    // Sizes below 1 are refused before rounding, so `w` and `h` are at least 1.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 || height < 1) {
        g_object_unref(handle);
        return Fail(in.string() + ": root <svg> needs width and height in pixels");
    }
    // Fractional sizes go to the nearest pixel, 100.4 to 100 and 100.5 to 101. The viewport uses
    // the rounded size, so the drawing is fitted to the whole surface.
    int w = static_cast<int>(std::lround(width));
    int h = static_cast<int>(std::lround(height));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string message = in.string() + ": " + (gerror ? gerror->message : "render failed");
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(surface);
        return Fail(message);
    }
    std::string error;
    ok = WriteSurface(surface, out, error);
    cairo_surface_destroy(surface);
    return ok ? 0 : Fail(error);
}

// `columns` must be at least 1, as it is a divisor, and `cell` must exceed 8 to leave room inside
// the margin; main clamps both.
int ContactSheet(const fs::path& out, int columns, int cell, const std::vector<fs::path>& inputs) {
    if (inputs.empty()) return Fail("--contact needs at least one PNG");
    const int label = 22;
    // Rounds up: 9 pictures in 8 columns give (9 + 7) / 8 = 2 rows.
    int rows = (static_cast<int>(inputs.size()) + columns - 1) / columns;
    int sheetW = columns * cell, sheetH = rows * (cell + label);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);

    for (size_t i = 0; i < inputs.size(); ++i) {
        // With 8 columns and 160-pixel cells, picture 9 lands in column 1, row 1, at x 160, y 182.
        double x0 = static_cast<double>(i % columns) * cell;
        double y0 = static_cast<double>(i / columns) * (cell + label);
        // Checkerboard so transparency and pale edges stay visible.
        for (int cy = 0; cy < cell; cy += 16)
            for (int cx = 0; cx < cell; cx += 16) {
                bool dark = ((cx + cy) / 16) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.30 : 0.36, dark ? 0.31 : 0.37, dark ? 0.36 : 0.42);
                cairo_rectangle(cr, x0 + cx, y0 + cy, 16, 16);
                cairo_fill(cr);
            }
        // Cairo returns an error surface rather than null for an unreadable file, so the status
        // check and the destroy below work either way. Such a cell keeps its checkerboard and
        // label.
        cairo_surface_t* img = cairo_image_surface_create_from_png(inputs[i].c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Shrinks the longer side to leave 4 pixels at each edge, but never enlarges: in a 160
            // cell, a 304x152 picture gets 152 / 304 = 0.5.
            double scale = std::min(1.0, (cell - 8.0) / std::max(w, h));
            cairo_save(cr);
            // Translating before scaling keeps the centring offset in sheet pixels.
            cairo_translate(cr, x0 + (cell - w * scale) / 2, y0 + (cell - h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, img, 0, 0);
            // The filter belongs to the current source pattern, so it must be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            // Drops the picture's offset and scale, so the label below is placed in sheet
            // coordinates.
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0.92, 0.93, 0.97);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, x0 + 4, y0 + cell + 15);
        cairo_show_text(cr, inputs[i].stem().string().c_str());
    }
    cairo_destroy(cr);
    std::string error;
    bool ok = WriteSurface(sheet, out, error);
    cairo_surface_destroy(sheet);
    return ok ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--contact") {
        if (args.size() < 2) return Fail("--contact OUT.png [--columns N] [--cell PX] IN.png...");
        fs::path out = args[1];
        int columns = 8, cell = 160;
        std::vector<fs::path> inputs;
        for (size_t i = 2; i < args.size(); ++i) {
            // atoi gives 0 for text that is no number, which the lower bounds turn into 1 column
            // or a 32-pixel cell.
            if (args[i] == "--columns" && i + 1 < args.size())
                columns = std::max(1, std::atoi(args[++i].c_str()));
            else if (args[i] == "--cell" && i + 1 < args.size())
                cell = std::max(32, std::atoi(args[++i].c_str()));
            else
                inputs.emplace_back(args[i]);
        }
        return ContactSheet(out, columns, cell, inputs);
    }
    if (args.size() != 2) return Fail("usage: svg2png IN.svg OUT.png | --contact OUT.png IN.png...");
    return Rasterise(args[0], args[1]);
}
