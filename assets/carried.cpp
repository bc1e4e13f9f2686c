#include "assets/carried.h"

#include <windows.h>

namespace {

// The image that holds this code: quendrix_embed_carried() puts the resources into the same image, so
// this stays right even if the code ever lives in a DLL rather than the executable.
HMODULE OwnModule() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&OwnModule), &module)) {
    return nullptr;
  }
  return module;
}

}  // namespace

std::span<const std::uint8_t> CarriedResource(int id) {
  // MAKEINTRESOURCE keeps only the low 16 bits: a larger id would alias another resource.
  if (id <= 0 || id > 0xFFFF) return {};
  HMODULE module = OwnModule();
  if (module == nullptr) return {};
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (info == nullptr) return {};
  const DWORD size = SizeofResource(module, info);
  // A loaded resource is part of the mapped image: nothing to unlock or free.
  HGLOBAL loaded = LoadResource(module, info);
  if (loaded == nullptr || size == 0) return {};
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), size};
}
