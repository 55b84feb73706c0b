#pragma once
// Identity of the desktop capture filter.
#include <objbase.h>

// {FCEBEE13-0F32-435A-BF6D-EED215FF501A}
static const CLSID CLSID_vqxDeskCap = {0xfcebee13, 0x0f32, 0x435a, {0xbf, 0x6d, 0xee, 0xd2, 0x15, 0xff, 0x50, 0x1a}};

#define VQX_DESKCAP_NAME L"vqxDeskCap"
