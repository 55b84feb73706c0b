#ifndef VQX_FUNCLIB_H
#define VQX_FUNCLIB_H
/* The stream function library: builds, runs and watches the send and receive graphs of one stream per
   context. Programs bind the exports by ordinal (see vqxFuncLib.def). */

#include <stddef.h>
#include <windows.h>

#include "vqxFuncLibRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FuncLibContext* vqxHandle;

vqxHandle vqxOpen(void);
vqxResult vqxClose(vqxHandle* handle);
vqxResult vqxSetConfig(vqxHandle handle, int32_t id, const void* data, size_t size);
vqxResult vqxGetConfig(vqxHandle handle, int32_t id, void* data, size_t size);
vqxResult vqxSendStream(vqxHandle handle, HWND sourceWindow);
vqxResult vqxRecvStream(vqxHandle handle, HWND ownerWindow, uint32_t waitMilliseconds);
vqxResult vqxDrawAreaResize(vqxHandle handle, int32_t left, int32_t top, int32_t width, int32_t height);
vqxResult vqxGetDrawAreaSize(vqxHandle handle, int32_t* width, int32_t* height);
vqxResult vqxGetAvgFrameRate(vqxHandle handle, float* frameRate);
vqxResult vqxFullScreenMode(vqxHandle handle, int32_t on);
vqxResult vqxShowWindow(vqxHandle handle, int32_t showCommand);

#ifdef __cplusplus
}
#endif

#endif
