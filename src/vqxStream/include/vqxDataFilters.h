#pragma once
// Identities, settings records and control interfaces of the network send filter "vqxDataSend" and the network
// receive filter "vqxDataRecv".
#include <objbase.h>
#include <vfwmsgs.h>  // E_PROP_SET_UNSUPPORTED, E_PROP_ID_UNSUPPORTED

#include <cstdint>

// {07FFE305-E30B-499A-B032-27FBB8B2DA8E}
static const CLSID CLSID_vqxDataSend = {0x07ffe305, 0xe30b, 0x499a, {0xb0, 0x32, 0x27, 0xfb, 0xb8, 0xb2, 0xda, 0x8e}};
// {2C90FBEA-7DCD-49CB-AE9F-33181B0DAB60}
static const CLSID CLSID_vqxDataSendProp = {0x2c90fbea, 0x7dcd, 0x49cb,
                                            {0xae, 0x9f, 0x33, 0x18, 0x1b, 0x0d, 0xab, 0x60}};
// {E0684703-D9DC-47AE-B9F4-E9444753A6E6}
static const GUID vqxDataSendPropSet = {0xe0684703, 0xd9dc, 0x47ae, {0xb9, 0xf4, 0xe9, 0x44, 0x47, 0x53, 0xa6, 0xe6}};
// {2995ACFD-A439-4EDF-99B5-79E292E4F7CD}
static const IID IID_IvqxDataSend = {0x2995acfd, 0xa439, 0x4edf, {0x99, 0xb5, 0x79, 0xe2, 0x92, 0xe4, 0xf7, 0xcd}};

// {8568C462-AB6D-4571-97FB-E3A0FC8F0711}
static const CLSID CLSID_vqxDataRecv = {0x8568c462, 0xab6d, 0x4571, {0x97, 0xfb, 0xe3, 0xa0, 0xfc, 0x8f, 0x07, 0x11}};
// {6224EEC5-7005-48C9-8910-E60F80A1FC29}
static const CLSID CLSID_vqxDataRecvProp = {0x6224eec5, 0x7005, 0x48c9,
                                            {0x89, 0x10, 0xe6, 0x0f, 0x80, 0xa1, 0xfc, 0x29}};
// {321D6771-34A0-4173-96BF-251CC551AB79}
static const GUID vqxDataRecvPropSet = {0x321d6771, 0x34a0, 0x4173, {0x96, 0xbf, 0x25, 0x1c, 0xc5, 0x51, 0xab, 0x79}};
// {AEB9E887-C507-4459-97F8-430C09EE0149}
static const IID IID_IvqxDataRecv = {0xaeb9e887, 0xc507, 0x4459, {0x97, 0xf8, 0x43, 0x0c, 0x09, 0xee, 0x01, 0x49}};

#pragma pack(push, 1)
// Property data of the send filter. Texts are dotted IPv4 addresses, NUL-terminated within their field.
struct SendSettings {
    char localAddress[16];        // interface through which multicast datagrams leave
    char destinationAddress[16];  // receiver or multicast group
    std::uint16_t port;
};

// Property data of the receive filter.
struct RecvSettings {
    char address[16];  // group joined when multicast is set
    std::uint16_t port;
    std::int32_t multicast;
    std::uint16_t frameRate;
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t dataType;  // a RecvDataType
    std::uint16_t bitCount;  // biBitCount of data type 0
    std::int32_t acceptVideo;  // non-zero: datagrams marked as video are reassembled
};
#pragma pack(pop)
static_assert(sizeof(SendSettings) == 34, "SendSettings is 34 bytes");
static_assert(sizeof(RecvSettings) == 36, "RecvSettings is 36 bytes");

// The part of RecvSettings that IvqxDataRecv moves (address to dataType).
constexpr unsigned kRecvInterfaceBytes = 30;

enum RecvDataType : std::uint16_t {
    RecvDataRGB = 0,
    RecvDataXVID = 1,
    RecvDataH264 = 2,
    RecvDataMP4V = 3,
    RecvDataYCbCr420 = 4,
};


// The send filter's settings interface, used by its property page: destination and port only.
struct IvqxDataSend : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSettings(SendSettings* settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSettings(SendSettings settings) = 0;
};

// The receive filter's settings interface, used by its property page: bytes 0 to 29 of the record.
struct IvqxDataRecv : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSettings(RecvSettings* settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSettings(RecvSettings settings) = 0;
};
