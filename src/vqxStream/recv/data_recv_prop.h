#pragma once
// The receive filter's property page class. The page itself is not built yet: its factory creates nothing.
#include <streams.h>

class CvqxDataRecvProp {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
};
