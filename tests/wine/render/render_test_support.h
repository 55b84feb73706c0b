#pragma once
// Where the sender's installed files are, for the tests that start or load them.
#include <string>

namespace render_test {

// A file of the sender's folder (vqxRender.exe, vqxRes0411.dll, vqxFuncLib.dll, the helpers).
inline std::wstring BinPath(const wchar_t* name) { return std::wstring(VQX_RENDER_BIN_DIR) + L"\\" + name; }
// The recording stand-in of the function library.
inline std::wstring RecorderPath() { return std::wstring(VQX_RENDER_RECORDER_DIR) + L"\\vqxFuncLib.dll"; }

}  // namespace render_test
