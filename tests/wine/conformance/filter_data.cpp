/*
 * Reads back the FilterData blob of a registered filter through the device enumerator's property
 * bag, and decodes it into a RegisteredFilter. ReadFilterData fills the byte vector that
 * ParseFilterData then takes. A Reader walks the blob with a cursor for the records that follow
 * one another. GuidAt reads GUIDs at absolute offsets without moving that cursor. Parsing stops
 * with false at the first read that would pass the end.
 */
#include "filter_data.h"

#include <cstring>

#include "device_lookup.h"

namespace conformance_test {
namespace {

// Holds only a reference to the blob, so the vector must outlive the Reader.
class Reader {
public:
    explicit Reader(const std::vector<BYTE>& blob) : blob_(blob) {}
    bool Dword(DWORD* value) {
        // Checks the bound before copying; on a short blob the cursor stays where it was and false
        // is returned.
        if (at_ + 4 > blob_.size()) return false;
        std::memcpy(value, blob_.data() + at_, 4);
        at_ += 4;
        return true;
    }
    bool Skip(size_t bytes) {
        if (at_ + bytes > blob_.size()) return false;
        at_ += bytes;
        return true;
    }
    bool GuidAt(DWORD offset, GUID* guid) const {
        // Widening to size_t keeps offset + 16 from wrapping a 32-bit DWORD near its maximum.
        if (static_cast<size_t>(offset) + sizeof(GUID) > blob_.size()) return false;
        std::memcpy(guid, blob_.data() + offset, sizeof(GUID));
        return true;
    }

private:
    const std::vector<BYTE>& blob_;
    size_t at_ = 0;
};

}  // namespace

bool ParseFilterData(const std::vector<BYTE>& blob, RegisteredFilter* out) {
    Reader reader(blob);
    DWORD pins = 0, unused = 0;
    if (!reader.Dword(&out->version) || !reader.Dword(&out->merit) || !reader.Dword(&pins) || !reader.Dword(&unused))
        return false;
    out->pins.clear();
    for (DWORD p = 0; p < pins; ++p) {
        RegisteredPin pin{};
        DWORD signature = 0, types = 0, mediums = 0, hasCategory = 0;
        if (!reader.Dword(&signature) || !reader.Dword(&pin.flags) || !reader.Dword(&pin.instances) ||
            !reader.Dword(&types) || !reader.Dword(&mediums) || !reader.Dword(&hasCategory))
            return false;
        // A nonzero flag means a 4-byte category offset follows the 24-byte pin record; only its
        // length matters here.
        if (hasCategory && !reader.Skip(4)) return false;
        for (DWORD t = 0; t < types; ++t) {
            DWORD typeSignature = 0, typeUnused = 0, major = 0, minor = 0;
            GUID majorType, minorType;
            // major and minor are offsets from the blob's start, so a major of 0x60 reads bytes
            // 0x60 to 0x6F.
            if (!reader.Dword(&typeSignature) || !reader.Dword(&typeUnused) || !reader.Dword(&major) ||
                !reader.Dword(&minor) || !reader.GuidAt(major, &majorType) || !reader.GuidAt(minor, &minorType))
                return false;
            pin.types.push_back(majorType);
            pin.types.push_back(minorType);
        }
        // Each medium offset is 4 bytes: 3 mediums skip 12. Computed in size_t.
        if (!reader.Skip(4 * static_cast<size_t>(mediums))) return false;
        out->pins.push_back(pin);
    }
    return true;
}

HRESULT ReadFilterData(const CLSID& category, const wchar_t* name, std::vector<BYTE>* blob) {
    vqx_test::ComPtr<IMoniker> moniker;
    if (!vqx_test::FindMoniker(category, name, moniker.Out())) return VFW_E_NOT_FOUND;
    vqx_test::ComPtr<IPropertyBag> bag;
    HRESULT hr = moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid());
    if (FAILED(hr)) return hr;
    VARIANT value;
    VariantInit(&value);
    hr = bag->Read(L"FilterData", &value, nullptr);
    if (SUCCEEDED(hr)) {
        // Anything but a byte SAFEARRAY gives E_UNEXPECTED and leaves blob untouched.
        if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray) {
            hr = E_UNEXPECTED;
        } else {
            // The first dimension's element count is taken as the byte length.
            const ULONG bytes = value.parray->rgsabound[0].cElements;
            const BYTE* data = static_cast<const BYTE*>(value.parray->pvData);
            blob->assign(data, data + bytes);
        }
    }
    // Runs on every path after VariantInit, so a failed Read leaves an empty VARIANT to clear.
    VariantClear(&value);
    return hr;
}

}  // namespace conformance_test
