// Property-list reader: any bytes give a clear answer; what is read writes
// back to text that reads again to the same list.
#include "keldra/kry_properties.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kry_PropertiesList list;
    list.setProperty("before", 1);
    if (list.readFromText(bytes) != Acad::eOk) {
        // A refused text leaves the list as it was.
        if (list.length() != 1 || list.keyAt(0) != "before") std::abort();
        return 0;
    }
    Kry_PropertiesList again;
    if (again.readFromText(list.toText()) != Acad::eOk || !(again == list)) std::abort();
    for (int i = 0; i < list.length(); ++i) {
        Kry_String text;
        int n = 0;
        double d = 0;
        list.getProperty(list.keyAt(i), text);
        list.getProperty(list.keyAt(i), n);
        list.getProperty(list.keyAt(i), d);
    }
    return 0;
}
