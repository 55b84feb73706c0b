#pragma once
// Identity of the colour space converter filter.
#include <objbase.h>

// {3B1F608E-8660-41EF-BA6E-D1E7B453DFC7}
static const CLSID CLSID_vqxColorConv = {0x3b1f608e, 0x8660, 0x41ef, {0xba, 0x6e, 0xd1, 0xe7, 0xb4, 0x53, 0xdf, 0xc7}};

#define VQX_COLOR_CONV_NAME L"vqxColorSpaceConverter"
