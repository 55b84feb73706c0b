/*
 * Maps DirectShow video subtypes to what the converter does with them. RGB layouts come from a
 * linear search of a four-entry table, and YUV is a test against two subtypes.
 */
#include "media_subtypes.h"

#include <dshow.h>

namespace vqx::colorconv {

bool RgbLayoutOfSubtype(const GUID& subtype, kit::BgrLayout* layout) {
    struct Entry {
        const GUID* subtype;
        kit::BgrLayout layout;
    };
    static const Entry kTable[] = {{&MEDIASUBTYPE_RGB32, kit::BgrLayout::Bgr32},
                                   {&MEDIASUBTYPE_RGB24, kit::BgrLayout::Bgr24},
                                   {&MEDIASUBTYPE_RGB555, kit::BgrLayout::Rgb555},
                                   {&MEDIASUBTYPE_RGB565, kit::BgrLayout::Rgb565}};
    for (const Entry& entry : kTable) {
        if (IsEqualGUID(subtype, *entry.subtype)) {
            *layout = entry.layout;
            return true;
        }
    }
    return false;
}

bool IsYuvSubtype(const GUID& subtype) {
    return IsEqualGUID(subtype, MEDIASUBTYPE_IYUV) || IsEqualGUID(subtype, MEDIASUBTYPE_UYVY);
}

}  // namespace vqx::colorconv
