#pragma once
// Reads the start codes of an MPEG-4 Part 2 Visual stream and the few header fields tests check.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vqx::test {

enum class StartCode { VisualObjectSequence, VisualObject, VideoObject, VideoObjectLayer, GroupOfVop, Vop, Other };

struct StreamUnit {
    StartCode code = StartCode::Other;
    std::size_t offset = 0;  // of the 00 00 01 prefix
    char vopType = 0;        // 'I', 'P', 'B', 'S' for a VOP
};

struct VolFields {
    int timeResolution = 0;
    int width = 0;
    int height = 0;
};

std::vector<StreamUnit> ScanStream(const std::uint8_t* data, std::size_t size);

// The fields of the first VOL header in data; false when none can be read.
bool ReadVolFields(const std::uint8_t* data, std::size_t size, VolFields* fields);

}  // namespace vqx::test
