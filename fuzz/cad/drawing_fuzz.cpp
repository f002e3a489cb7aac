// Drawing-file reader: any bytes give a clear answer; a drawing that was
// read writes back to text that reads again to the same objects, and its
// preview numbers read without fault.
#include "platform/cad/drawing_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cad::DrawingFile drawing;
    std::string why;
    if (!cad::parseDrawingText(bytes, drawing, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    std::string text;
    if (!cad::formatDrawingText(drawing, text)) std::abort();
    cad::DrawingFile again;
    if (!cad::parseDrawingText(text, again) || again.objects.size() != drawing.objects.size()) std::abort();
    for (size_t i = 0; i < drawing.objects.size(); ++i) {
        if (again.objects[i].kind != drawing.objects[i].kind ||
            again.objects[i].properties != drawing.objects[i].properties)
            std::abort();
        double v = 0;
        for (const auto& [key, value] : drawing.objects[i].properties) cad::objectNumber(drawing.objects[i], key, v);
    }
    return 0;
}
