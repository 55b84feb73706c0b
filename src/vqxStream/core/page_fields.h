#pragma once
// The field rules of the two network filters' property pages: dotted address texts and the packed value an IP
// address control holds, and number fields kept to 16 bits.

#include <cstdint>

namespace vqx::stream {

// The packed value (first number in the highest byte) of a text of four dot-separated numbers of one to three
// decimal digits, each 0 to 255, ending within its 16 bytes; false for any other text.
bool PackDottedAddress(const char (&text)[16], std::uint32_t* packed);

// The dotted text of a packed value, highest byte first.
void FormatPackedAddress(std::uint32_t packed, char (&text)[16]);

// What an IP address control with `filledFields` fields that are not blank and the packed value `packed`
// (blank fields 0) gives the address text it shows: the dotted text of the value, except that a control left
// wholly blank over a text that it could not show keeps that text.
void StoreAddressField(int filledFields, std::uint32_t packed, char (&text)[16]);

// The value of a number field's text: white space skipped, an optional sign, then the digits up to the first
// other character (none: 0), kept to its low 16 bits. False for an empty text, which leaves the field as it is.
bool ReadNumberField(const wchar_t* text, std::uint16_t* value);

}  // namespace vqx::stream
