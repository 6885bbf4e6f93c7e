// Printer DCs: pages rastered at the printer's resolution, written as a PDF by cairo
// and, for a CUPS printer, submitted as a job.
#include "platform/gdi/gdi_private.h"
#include "platform/internal/gdi.h"
#include "platform/internal/kernel.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// State of one printer DC. A non-null pdf means that a document is open, and inPage that a page
// buffer exists; the calls below test these two to enforce the order StartDoc, StartPage, EndPage,
// EndDoc.
struct GdiPrintJob {
    std::string printer;  // CUPS destination; empty for the PDF printer
    std::string pdfPath;  // where the PDF printer writes
    int dpi = 300;
    int width = 0, height = 0;  // page in pixels
    cairo_surface_t* pdf = nullptr;
    std::string output;  // the PDF being written
    // True when output is a spool file that EndDoc submits to CUPS and then removes; false when
    // the PDF itself is the result.
    bool temporary = false;
    std::string docName;
    bool inPage = false;
    std::vector<uint32_t> pixels;
    // Points into pixels, so it is valid only while inPage is set.
    PlatformSurface page{nullptr, 0, 0};
    ABORTPROC abort = nullptr;
};

namespace {

bool LetterByLocale() {
    const char* vars[] = {"LC_ALL", "LC_PAPER", "LANG"};
    for (const char* v : vars) {
        const char* s = std::getenv(v);
        // The first variable that is set and not empty decides alone: LC_ALL=de_DE gives A4 even
        // if LANG is en_US.
        if (!s || !*s) continue;
        std::string l = s;
        return l.find("_US") != std::string::npos || l.find("_CA") != std::string::npos;
    }
    return false;
}

// Page size in inches: the CUPS printer's default medium, else A4 or Letter by locale.
void PageInches(const std::string& printer, double* w, double* h) {
    bool letter = LetterByLocale();
    if (!printer.empty()) {
        cups_dest_t* dests = nullptr;
        int n = cupsGetDests(&dests);
        cups_dest_t* d = cupsGetDest(printer.c_str(), nullptr, n, dests);
        const char* media = d ? cupsGetOption("media", d->num_options, d->options) : nullptr;
        if (media) {
            std::string m = media;
            // The cast is needed because tolower is undefined for negative char values.
            for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
            // Matches parts of names, so "na_letter_8.5x11in" and "iso_a4_210x297mm" both work.
            // Any other medium leaves the locale's choice.
            if (m.find("letter") != std::string::npos) letter = true;
            else if (m.find("a4") != std::string::npos) letter = false;
        }
        // Freed only now because d and media point into this list.
        cupsFreeDests(n, dests);
    }
    if (letter) {
        *w = 8.5;
        *h = 11.0;
    } else {
        *w = 210.0 / 25.4;
        *h = 297.0 / 25.4;
    }
}

// The document name as the PDF title: single-byte text taken as Latin-1.
std::string TitleUtf8(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // Two-byte UTF-8: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

GdiPrintJob* JobOf(HDC hdc) {
    HDC dc = GdiDcOf(hdc);
    return dc && dc->kind == GdiDcKind::Printer ? dc->print : nullptr;
}

// Drops the open document, if there is one, and any page. The output name is kept; AbortDoc clears
// it.
void Discard(GdiPrintJob* job) {
    if (job->pdf) {
        // Destroying the surface finishes the file, so the unlink has to come afterwards.
        cairo_surface_destroy(job->pdf);
        job->pdf = nullptr;
        if (!job->output.empty()) unlink(job->output.c_str());
    }
    job->inPage = false;
    job->pixels.clear();
    job->page = PlatformSurface{nullptr, 0, 0};
}

}  // namespace

HDC PlatformCreatePrinterDC(const char* printer, const char* pdfPath) {
    HDC dc = GdiNewDC(GdiDcKind::Printer);
    dc->print = new GdiPrintJob;
    GdiPrintJob* job = dc->print;
    if (printer && *printer) job->printer = printer;
    if (pdfPath && *pdfPath) job->pdfPath = PlatformHostPath(pdfPath);
    double w, h;
    // Needs the printer name set above, as the default medium depends on it. A4 at 300 dpi comes
    // to 2480 x 3508 pixels, Letter to 2550 x 3300.
    PageInches(job->printer, &w, &h);
    job->width = int(w * job->dpi + 0.5);
    job->height = int(h * job->dpi + 0.5);
    return dc;
}

// "DISPLAY" gives a screen DC; anything else a printer DC. The default printer is
// CUPS's default destination, else the PDF printer, which writes to the port when
// that names a .pdf file.
HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void*) {
    if (driver && PlatformNamesEqual(driver, "DISPLAY")) return GetDC(nullptr);
    std::string name = device ? device : "";
    std::string pdf;
    if (port) {
        std::string p = port;
        // The length test demands at least one character before the extension.
        if (p.size() > 4 && PlatformNamesEqual(p.substr(p.size() - 4).c_str(), ".pdf")) pdf = p;
    }
    // A .pdf port without a device means the PDF printer, so CUPS is not asked for its default.
    if (name.empty() && pdf.empty()) {
        const char* def = cupsGetDefault();
        if (def) name = def;
    }
    if (PlatformNamesEqual(name.c_str(), "PDF")) name.clear();
    return PlatformCreatePrinterDC(name.c_str(), pdf.c_str());
}

// Drawing has a target only between StartPage and EndPage; outside a page this is null.
PlatformSurface* GdiPrintSurface(HDC dc) {
    GdiPrintJob* job = dc->print;
    return job && job->inPage ? &job->page : nullptr;
}

bool GdiPrintCaps(HDC dc, int index, int* value) {
    GdiPrintJob* job = dc->print;
    if (!job) return false;
    switch (index) {
    case TECHNOLOGY: *value = DT_RASPRINTER; return true;
    case HORZRES:
    case PHYSICALWIDTH: *value = job->width; return true;
    case VERTRES:
    case PHYSICALHEIGHT: *value = job->height; return true;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: *value = 0; return true;
    case LOGPIXELSX:
    case LOGPIXELSY: *value = job->dpi; return true;
    // Millimetres, rounded: 2480 * 25.4 / 300 is 209.97, reported as 210.
    case HORZSIZE: *value = int(job->width * 25.4 / job->dpi + 0.5); return true;
    case VERTSIZE: *value = int(job->height * 25.4 / job->dpi + 0.5); return true;
    case BITSPIXEL: *value = 24; return true;
    case SIZEPALETTE:
    case NUMRESERVED: *value = 0; return true;
    default: return false;
    }
}

void GdiPrintDestroy(HDC dc) {
    // A document still open when the DC goes is thrown away, together with its partial file.
    if (dc->print) Discard(dc->print);
    delete dc->print;
    dc->print = nullptr;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) {
    GdiPrintJob* job = JobOf(hdc);
    if (!job) return SP_ERROR;
    // EndPage calls it after each page; null turns the check off.
    job->abort = proc;
    return 1;
}

int WINAPI StartDoc(HDC hdc, const DOCINFO* di) {
    GdiPrintJob* job = JobOf(hdc);
    // An open document blocks a second one, which would otherwise overwrite its surface.
    if (!job || !di || job->pdf) return SP_ERROR;
    job->docName = di->lpszDocName ? di->lpszDocName : "Document";
    // An output file named by the caller wins over the printer: temporary stays false, so EndDoc
    // leaves the PDF there and submits no job.
    if (di->lpszOutput && *di->lpszOutput) {
        job->output = PlatformHostPath(di->lpszOutput);
        job->temporary = false;
    } else if (job->printer.empty()) {
        if (job->pdfPath.empty()) return SP_ERROR;
        job->output = job->pdfPath;
        job->temporary = false;
    } else {
        char path[] = "/tmp/carvette-print-XXXXXX";
        int fd = mkstemp(path);
        if (fd < 0) return SP_ERROR;
        // mkstemp is used only to reserve a unique name; cairo opens the file again by path.
        close(fd);
        job->output = path;
        job->temporary = true;
    }
    // PDF units are points, 72 to the inch: 2480 pixels at 300 dpi are 595.2 points.
    double w = job->width * 72.0 / job->dpi, h = job->height * 72.0 / job->dpi;
    job->pdf = cairo_pdf_surface_create(job->output.c_str(), w, h);
    if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface rather than null, so it still has to be
        // destroyed.
        cairo_surface_destroy(job->pdf);
        job->pdf = nullptr;
        if (job->temporary) unlink(job->output.c_str());
        return SP_ERROR;
    }
    cairo_pdf_surface_set_metadata(job->pdf, CAIRO_PDF_METADATA_TITLE, TitleUtf8(job->docName).c_str());
    return 1;
}

int WINAPI StartPage(HDC hdc) {
    GdiPrintJob* job = JobOf(hdc);
    if (!job || !job->pdf || job->inPage) return SP_ERROR;
    // Each page starts white, and its size does not change within a job.
    job->pixels.assign(size_t(job->width) * size_t(job->height), 0xFFFFFFu);
    job->page = PlatformSurface{job->pixels.data(), job->width, job->height};
    job->inPage = true;
    return 1;
}

int WINAPI EndPage(HDC hdc) {
    GdiPrintJob* job = JobOf(hdc);
    if (!job || !job->inPage) return SP_ERROR;
    // Wraps the pixels without copying them, so they are cleared only after the image is
    // destroyed. RGB24 uses 32 bits per pixel, matching the buffer.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(job->pixels.data()), CAIRO_FORMAT_RGB24, job->width, job->height, job->width * 4);
    cairo_t* cr = cairo_create(job->pdf);
    // Maps pixels to points, 0.24 each at 300 dpi, so the image fills the page exactly.
    cairo_scale(cr, 72.0 / job->dpi, 72.0 / job->dpi);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    job->inPage = false;
    job->pixels.clear();
    job->page = PlatformSurface{nullptr, 0, 0};
    if (status != CAIRO_STATUS_SUCCESS) return SP_ERROR;
    // A zero from the abort procedure discards the whole document, not just this page.
    if (job->abort && !job->abort(hdc, 0)) {
        Discard(job);
        return SP_APPABORT;
    }
    return 1;
}

int WINAPI EndDoc(HDC hdc) {
    GdiPrintJob* job = JobOf(hdc);
    if (!job || !job->pdf) return SP_ERROR;
    if (job->inPage) EndPage(hdc);
    // EndPage may have run the abort procedure and discarded the document, so pdf is tested again.
    if (!job->pdf) return SP_ERROR;
    // Finishing writes the rest of the file, so the status read next also covers errors from that.
    cairo_surface_finish(job->pdf);
    bool ok = cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(job->pdf);
    job->pdf = nullptr;
    int result = ok ? 1 : SP_ERROR;
    if (ok && job->temporary) {
        // cupsPrintFile returns the job number, which is passed on as the result, or 0 on failure.
        int id = cupsPrintFile(job->printer.c_str(), job->output.c_str(), job->docName.c_str(), 0, nullptr);
        result = id > 0 ? id : SP_ERROR;
    }
    // The spool file has been handed over or has failed by now; a PDF the user asked for is
    // removed only if writing it failed.
    if (job->temporary || !ok) unlink(job->output.c_str());
    job->output.clear();
    return result;
}

// Succeeds even with no document open, and leaves the DC ready for another StartDoc.
int WINAPI AbortDoc(HDC hdc) {
    GdiPrintJob* job = JobOf(hdc);
    if (!job) return SP_ERROR;
    Discard(job);
    job->output.clear();
    return 1;
}
