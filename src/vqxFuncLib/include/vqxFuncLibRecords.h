/*
 * Declares the result type, configuration selectors, result codes and resolution indexes, and the
 * four packed records that vqxSetConfig and vqxGetConfig exchange, with their byte sizes fixed by
 * compile-time checks in both C and C++.
 */
#ifndef VQX_FUNCLIB_RECORDS_H
#define VQX_FUNCLIB_RECORDS_H
/* Configuration records, selectors and result codes of the stream function library.
   The records cross the library boundary as they stand: little-endian and packed. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t vqxResult;

/* Selects which record a vqxSetConfig or vqxGetConfig call reads or writes; any other id is not a
   record. */
enum ConfigId {
    VQX_CONFIG_CAPTURE = 1,
    VQX_CONFIG_NETWORK = 2,
    VQX_CONFIG_CHANNEL = 3,
    VQX_CONFIG_BITRATE = 4
};

enum {
    /* Success is 0 and every failure code is above 10000, so callers can test for nonzero. */
    VQX_OK = 0,
    VQX_ERR_OPEN = 10001,
    VQX_ERR_NO_GRAPH = 10002,
    VQX_ERR_NULL_HANDLE = 10003,
    VQX_ERR_ADD_FILTER = 10004,
    VQX_ERR_SET_PROPERTY = 10005,
    VQX_ERR_CONNECT = 10006,
    VQX_ERR_RUN = 10007,
    VQX_ERR_STREAMING = 10008,
    VQX_ERR_CONFIG_SIZE = 10009,
    VQX_ERR_CONFIG_ID = 10010,
    VQX_ERR_FRAME_RATE = 10100,
    VQX_ERR_RESOLUTION = 10101,
    VQX_ERR_TRIM = 10102,
    VQX_ERR_BITRATE = 10200,
    VQX_ERR_CHANNEL = 10300,
    VQX_ERR_NO_SOURCE_WINDOW = 10301,
    VQX_ERR_RECV_SOCKET = 10400,
    VQX_ERR_NO_DATA = 10401,
    VQX_ERR_DRAW_AREA = 10402,
    VQX_ERR_RECV_CHANNEL = 10403
};

/* ResolutionIndex values of CaptureConfig.resolutionIndex. */
enum {
    /* These are rows 1 to 6 of LookupPictureSizes' table in that order; 1920x1080 codes as
       1920x1088. */
    VQX_RESOLUTION_640X480 = 1,
    VQX_RESOLUTION_800X600 = 2,
    VQX_RESOLUTION_1024X768 = 3,
    VQX_RESOLUTION_720X480 = 4,
    VQX_RESOLUTION_1280X720 = 5,
    VQX_RESOLUTION_1920X1080 = 6
};

#pragma pack(push, 1)

/* Seven 4-byte fields give the 28 bytes checked below. */
typedef struct CaptureConfig {
    int32_t frameRate;
    int32_t showCursor;
    int32_t trimLeft;
    int32_t trimTop;
    int32_t trimRight;
    int32_t trimBottom;
    int32_t resolutionIndex;
} CaptureConfig;

/* 16 + 2 + 16 + 2 bytes make 36; the destination is used only when `channel` is 255. */
typedef struct NetworkConfig {
    char destinationAddress[16];
    uint16_t channel;
    char localAddress[16];
    uint16_t port;
} NetworkConfig;

/* Two 2-byte fields, 4 bytes in all. */
typedef struct ChannelConfig {
    uint16_t channel;
    uint16_t port;
} ChannelConfig;

typedef struct BitrateConfig {
    uint32_t bitRate;
} BitrateConfig;

#pragma pack(pop)

#ifdef __cplusplus
}
/* A size passed to SetConfig must equal these values, so changing a field changes what callers
   must send. */
static_assert(sizeof(CaptureConfig) == 28, "CaptureConfig is 28 bytes");
static_assert(sizeof(NetworkConfig) == 36, "NetworkConfig is 36 bytes");
static_assert(sizeof(ChannelConfig) == 4, "ChannelConfig is 4 bytes");
static_assert(sizeof(BitrateConfig) == 4, "BitrateConfig is 4 bytes");
#else
_Static_assert(sizeof(CaptureConfig) == 28, "CaptureConfig is 28 bytes");
_Static_assert(sizeof(NetworkConfig) == 36, "NetworkConfig is 36 bytes");
_Static_assert(sizeof(ChannelConfig) == 4, "ChannelConfig is 4 bytes");
_Static_assert(sizeof(BitrateConfig) == 4, "BitrateConfig is 4 bytes");
#endif

#endif
