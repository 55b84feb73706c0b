#pragma once
// The send filter's property page class. The page itself is not built yet: its factory creates nothing.
#include <streams.h>

class CvqxDataSendProp {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
};
