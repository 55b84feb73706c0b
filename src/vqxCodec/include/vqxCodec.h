#pragma once
// Identities of the codec filter library: class ids, the encoder's property set and the friendly names.
#include <objbase.h>

// {7F6B0FCE-29AA-444C-9169-08F384B442E9}
static const CLSID CLSID_vqxDecoder = {0x7f6b0fce, 0x29aa, 0x444c, {0x91, 0x69, 0x08, 0xf3, 0x84, 0xb4, 0x42, 0xe9}};
// {88DB96A7-147C-4261-BB1D-E395A6C0FF08}
static const CLSID CLSID_vqxEncoder = {0x88db96a7, 0x147c, 0x4261, {0xbb, 0x1d, 0xe3, 0x95, 0xa6, 0xc0, 0xff, 0x08}};
// {3B7378CA-83CD-4151-A0EF-45BB6B201850}: one value, the bit rate in bits per second (4 bytes).
static const GUID vqxEncoderPropSet = {0x3b7378ca, 0x83cd, 0x4151, {0xa0, 0xef, 0x45, 0xbb, 0x6b, 0x20, 0x18, 0x50}};

#define VQX_DECODER_NAME L"vqxDecoder"
#define VQX_ENCODER_NAME L"vqxEncoder"

// FOURCC "MP4V".
constexpr unsigned long kFourccMp4v = 0x5634504D;
