// What poppler's tools read from the PDF files the print manager writes.
#pragma once

#include "printmgr/bmp_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pdf {

inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// One field of pdfinfo's report, blanks trimmed; the whole report in <> when
// the field is missing.
inline std::string PdfInfoField(const std::string& file, const std::string& field) {
    std::string info = Capture("pdfinfo '" + file + "' 2>&1");
    size_t at = info.compare(0, field.size() + 1, field + ":") == 0 ? 0 : info.find("\n" + field + ":");
    if (at == std::string::npos) return "<" + info + ">";
    if (at) ++at;
    size_t start = info.find_first_not_of(' ', at + field.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bmp::Rgb At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

// One page as pdftoppm renders it; empty when it cannot.
inline Picture RenderPage(const std::string& file, int page, int dpi) {
    Picture pic;
    const std::string prefix = file + "-page", n = std::to_string(page);
    if (std::system(("pdftoppm -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " -singlefile '" + file +
                     "' '" + prefix + "'")
                        .c_str()) != 0)
        return pic;
    FILE* f = std::fopen((prefix + ".ppm").c_str(), "rb");
    if (!f) return pic;
    int maxValue = 0;
    if (std::fscanf(f, "P6 %d %d %d", &pic.width, &pic.height, &maxValue) == 3 && maxValue == 255 &&
        std::fgetc(f) != EOF) {
        pic.rgb.resize(size_t(pic.width) * size_t(pic.height) * 3);
        if (std::fread(pic.rgb.data(), 1, pic.rgb.size(), f) != pic.rgb.size()) pic.rgb.clear();
    }
    std::fclose(f);
    std::remove((prefix + ".ppm").c_str());
    if (pic.rgb.empty()) pic.width = pic.height = 0;
    return pic;
}

}  // namespace pdf
