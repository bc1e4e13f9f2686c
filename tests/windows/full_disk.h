// A disk that fills up, for tests: while a FullDisk lives, this program's own calls to WriteFile (the
// runtime's file layer makes them) land only a given number of bytes in all, then fail with
// ERROR_DISK_FULL, as writes to a volume that runs out of room do. The real WriteFile is swapped in
// the program's import table, so the code under test runs unchanged.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace apptest {

class FullDisk {
 public:
  explicit FullDisk(std::size_t free_bytes) {
    free_ = free_bytes;
    real_ = reinterpret_cast<WriteFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "WriteFile")));
    slot_ = ImportSlot(reinterpret_cast<void*>(real_));
    if (slot_ != nullptr) Patch(reinterpret_cast<void*>(&Filling));
  }
  ~FullDisk() {
    if (slot_ != nullptr) Patch(reinterpret_cast<void*>(real_));
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool armed() const { return slot_ != nullptr; }

 private:
  using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

  // A write larger than the room left lands what fits and reports that much, as Wine passes on a
  // short write; the next one finds the disk full.
  static BOOL WINAPI Filling(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
    if (size > 0 && free_ == 0) {
      if (written != nullptr) *written = 0;
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    const DWORD fits = static_cast<DWORD>(std::min<std::size_t>(size, free_));
    DWORD landed = 0;
    const BOOL ok = real_(file, data, fits, &landed, overlapped);
    if (ok) free_ -= landed;
    if (written != nullptr) *written = landed;
    return ok;
  }

  // The entry of this program's import table that holds `function`, or nullptr.
  static void** ImportSlot(void* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (function == nullptr || imports.VirtualAddress == 0) return nullptr;
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
      for (auto** slot = reinterpret_cast<void**>(base + module->FirstThunk); *slot != nullptr; ++slot) {
        if (*slot == function) return slot;
      }
    }
    return nullptr;
  }

  void Patch(void* function) {
    DWORD old = 0;
    if (VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old)) {
      *slot_ = function;
      VirtualProtect(slot_, sizeof *slot_, old, &old);
    }
  }

  void** slot_ = nullptr;
  static inline WriteFn real_ = nullptr;
  static inline std::size_t free_ = 0;
};

}  // namespace apptest
