// The application runtime: loads windows from templates, delivers their events, and offers the
// program's text, file, registry, sound, folder-browser and delay operations. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/window_template.h"

namespace rt {

using Bytes = std::span<const std::uint8_t>;

// Start-up and the message loop.
void RuntimeInit(const WindowTemplate& start_window);  // current directory := the program's folder
void LoadStartWindow(const WindowTemplate& window);
int RunMessageLoop();                  // the quit message's value; at once when no window exists
[[noreturn]] void EndProgram(int code);  // stops all sounds and ends the process

// Windows and their units. Unit 0 is the window itself.
inline constexpr int kWindowItself = 0;
bool IsWindowLoaded(const WindowTemplate& window);
HWND GetWindowHandle(const WindowTemplate& window, int unit);

enum class Property : int { Text = 8, Position = 18 };
using PropertyValue = std::variant<std::int32_t, std::string>;
PropertyValue ReadUnitProperty(const WindowTemplate& window, int unit, Property property);
void WriteUnitProperty(const WindowTemplate& window, int unit, Property property, const PropertyValue& value);
inline std::string ReadUnitText(const WindowTemplate& window, int unit) {
  return std::get<std::string>(ReadUnitProperty(window, unit, Property::Text));
}
inline void WriteUnitText(const WindowTemplate& window, int unit, std::string_view text) {
  WriteUnitProperty(window, unit, Property::Text, std::string(text));
}

// Message pumping.
void ProcessEvents();           // dispatch what waits; a quit message stays queued for the main loop
void SleepMs(std::int32_t ms);  // negative counts as 0
void DelayWithEvents(std::int32_t ms);

// Registry: root 1 HKCR, 2 HKCC, 4 HKLM, 5 HKU, any other HKCU; path split at its last backslash.
std::string ReadRegistryText(int root, std::string_view path, std::string_view default_text);

// Folder browser rooted at the desktop; the chosen path, or empty.
std::string BrowseForFolder(std::string_view title, bool include_files);

// Sound: plays RIFF WAVE data once on a thread of its own and returns at once.
void PlaySoundData(Bytes wav);

// Files. Names are UTF-8 paths.
bool WriteWholeFile(std::string_view name, std::initializer_list<Bytes> parts);  // atomic replace
bool RemoveFile(std::string_view name);
std::vector<std::uint8_t> ToBytes(std::string_view text);
int OpenFileNumber(std::string_view name);  // existing file, read/write, shared; 0 on failure
std::string ReadText(int number);           // code-page-936 bytes up to NUL / 0x1A / end
std::optional<std::uint8_t> LastByte(int number);  // the file's last byte; nullopt when empty or failed
bool SeekToEnd(int number);
bool WriteText(int number, std::initializer_list<std::string_view> texts);
void CloseFileNumber(int number);
int FindText(std::string_view text, std::string_view part);  // 1-based byte position, -1 when absent

}  // namespace rt
