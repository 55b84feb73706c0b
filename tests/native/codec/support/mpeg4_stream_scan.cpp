/*
 * Finds MPEG-4 Part 2 start codes in a byte buffer, and parses the first video object layer header
 * far enough to get its time resolution and frame size. ScanStream lists each 00 00 01 prefix with
 * the kind of its code byte, and for a VOP also the coding type. ReadVolFields walks that list to
 * the first VOL and reads its header bit by bit with BitReader. On the way it skips optional
 * fields according to the flags read before them.
 */
#include "mpeg4_stream_scan.h"

namespace vqx::test {

namespace {

StartCode Classify(std::uint8_t value) {
    if (value <= 0x1F)
        return StartCode::VideoObject;
    if (value >= 0x20 && value <= 0x2F)
        return StartCode::VideoObjectLayer;
    switch (value) {
    case 0xB0:
        return StartCode::VisualObjectSequence;
    case 0xB5:
        return StartCode::VisualObject;
    case 0xB3:
        return StartCode::GroupOfVop;
    case 0xB6:
        return StartCode::Vop;
    default:
        return StartCode::Other;
    }
}

class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_bits(size * 8) {}
    // Reads count bits, most significant first. When the data runs out it returns false and leaves
    // value alone, although the bits already read stay consumed. Counts above 32 keep only the
    // last 32 bits, which is enough for the skips below because only the position matters there.
    bool Read(int count, unsigned* value) {
        unsigned v = 0;
        for (int i = 0; i < count; ++i) {
            if (m_pos >= m_bits)
                return false;
            v = (v << 1) | ((m_data[m_pos / 8] >> (7 - m_pos % 8)) & 1u);
            ++m_pos;
        }
        *value = v;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_bits;
    std::size_t m_pos = 0;
};

}  // namespace

std::vector<StreamUnit> ScanStream(const std::uint8_t* data, std::size_t size) {
    std::vector<StreamUnit> units;
    // The bound i + 3 < size keeps the code byte inside the buffer. After a match, i moves past
    // the prefix and the code byte, so the next search starts after the code byte.
    for (std::size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        StreamUnit unit;
        unit.offset = i;
        unit.code = Classify(data[i + 3]);
        if (unit.code == StartCode::Vop && i + 4 < size)
            unit.vopType = "IPBS"[data[i + 4] >> 6];
        units.push_back(unit);
        i += 3;
    }
    return units;
}

bool ReadVolFields(const std::uint8_t* data, std::size_t size, VolFields* fields) {
    for (const StreamUnit& unit : ScanStream(data, size)) {
        if (unit.code != StartCode::VideoObjectLayer)
            continue;
        // Bits start after the four start-code bytes. They are read in VOL header order: a flag,
        // eight bits of object type, the optional version and priority, the aspect ratio with its
        // 16-bit extension when it is 15, then the optional control parameters.
        BitReader bits(data + unit.offset + 4, size - unit.offset - 4);
        unsigned v = 0, verid = 1;
        unsigned identifier = 0, aspect = 0, control = 0, shape = 0;
        if (!bits.Read(1, &v) || !bits.Read(8, &v) || !bits.Read(1, &identifier))
            return false;
        if (identifier && (!bits.Read(4, &verid) || !bits.Read(3, &v)))
            return false;
        if (!bits.Read(4, &aspect) || (aspect == 15 && !bits.Read(16, &v)))
            return false;
        if (!bits.Read(1, &control))
            return false;
        if (control) {
            unsigned vbv = 0;
            if (!bits.Read(2, &v) || !bits.Read(1, &v) || !bits.Read(1, &vbv))
                return false;
            if (vbv && !bits.Read(79, &v))  // skipped; only the position matters
                return false;
        }
        if (!bits.Read(2, &shape) || shape != 0)  // rectangular only
            return false;
        unsigned resolution = 0, fixedRate = 0;
        if (!bits.Read(1, &v) || !bits.Read(16, &resolution) || !bits.Read(1, &v) || !bits.Read(1, &fixedRate))
            return false;
        // With a fixed rate, the fixed increment takes the fewest bits whose range reaches the
        // resolution. For 30 the loop stops at length 5, since 32 >= 30, and a resolution of 1
        // keeps length 1.
        if (fixedRate) {
            int length = 1;
            while ((1u << length) < resolution)
                ++length;
            if (!bits.Read(length, &v))
                return false;
        }
        unsigned width = 0, height = 0;
        // Width and height are 13 bits each, each one after a marker bit.
        if (!bits.Read(1, &v) || !bits.Read(13, &width) || !bits.Read(1, &v) || !bits.Read(13, &height))
            return false;
        fields->timeResolution = static_cast<int>(resolution);
        fields->width = static_cast<int>(width);
        fields->height = static_cast<int>(height);
        return true;
    }
    // Also reached when no VOL start code exists. A VOL that fails to parse ends the search rather
    // than trying a later one.
    return false;
}

}  // namespace vqx::test
