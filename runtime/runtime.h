// The application runtime: loads windows from templates, delivers their events, and offers the
// program's text, file, registry, sound, folder-browser and delay operations. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/cp936_text.h"  // FindText: finding a text in a text
#include "runtime/window_template.h"

namespace rt {

using Bytes = std::span<const std::uint8_t>;

// Start-up and the message loop.
// Makes the program's folder the current directory and checks the start window's template (units well
// formed, pictures present as RCDATA resources); fatal "载入窗口模板数据段出错!" when it is unsound.
void RuntimeInit(const WindowTemplate& start_window);
// Creates the window hidden and centred, then its units (the skin first), runs the created handler to its
// end and, if the window still exists and the template says visible, shows it as its position says.
// Fatal "载入启动窗口失败" when it cannot be made. Does nothing for a window that is loaded already.
void LoadStartWindow(const WindowTemplate& window);
// Dispatches until the quit message and gives its value; at once 0 when no window exists. Destroying the
// last window while it runs posts the quit message with 0.
int RunMessageLoop();
[[noreturn]] void EndProgram(int code);  // stops all sounds and ends the process

// Windows and their units, a unit named by its template id. Unit 0 is the window itself.
inline constexpr int kWindowItself = 0;
bool IsWindowLoaded(const WindowTemplate& window);  // created and not yet destroyed
// The window's handle, or a unit's placeholder window. Fatal "指定窗口或窗口组件不存在或尚未载入" for a
// window not loaded or a unit it does not have.
HWND GetWindowHandle(const WindowTemplate& window, int unit);

// Text: a unit's text; the window's own text is its caption. Position (the window's only): a Position
// as its number; written to a visible window it takes effect at once, to a hidden one it is kept for the
// show. A control's position reads 0, and a write of the wrong kind of value, or
// of a position to a control, is ignored. Fatal "指定窗口尚未载入" for a window not loaded, and
// "指定窗口或窗口组件不存在或尚未载入" for a unit it does not have.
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
inline Position ReadWindowPosition(const WindowTemplate& window) {
  return static_cast<Position>(
      std::get<std::int32_t>(ReadUnitProperty(window, kWindowItself, Property::Position)));
}
inline void WriteWindowPosition(const WindowTemplate& window, Position position) {
  WriteUnitProperty(window, kWindowItself, Property::Position, static_cast<std::int32_t>(position));
}

// Message pumping.
void ProcessEvents();           // dispatch what waits; a quit message stays queued for the main loop
void SleepMs(std::int32_t ms);  // negative counts as 0
// Dispatches each message as it comes until more than `ms` have passed, waiting (not spinning) between
// them; at once for ms <= 0. A quit message ends it early and stays queued for the main loop.
void DelayWithEvents(std::int32_t ms);

// Dispatches each message as it comes until `object` is signalled, waiting (not spinning) between them;
// an object signalled already is taken before any message is dispatched. For a mutex, Signalled and
// Abandoned (its last owner ended without releasing it) both mean it is now ours. A quit message ends
// the wait (Quit) and stays queued for the main loop.
enum class WaitEnd { Signalled, Abandoned, Quit, Failed };
WaitEnd WaitWithEvents(HANDLE object);

// A lock that every copy of the program run by the same user on this machine shares: a named mutex in
// the session's namespace, its name made per user from `name` and the user's SID. The lock is taken
// when the object is made, waiting with WaitWithEvents while another copy holds it (so the window
// stays alive and other handlers may run inside the wait), and released when it ends. Not held when
// the mutex cannot be made or a quit message came first. Never hold it across a wait that dispatches
// messages: a handler nested there would take it again (a mutex is re-entrant for its owner).
class UserLock {
 public:
  explicit UserLock(std::string_view name);
  ~UserLock();
  UserLock(const UserLock&) = delete;
  UserLock& operator=(const UserLock&) = delete;
  bool held() const { return held_ != nullptr; }

 private:
  HANDLE held_ = nullptr;  // the mutex, ours and owned by this object; null when not held
};

// Registry: the root a path starts from. A value that names none of these reads as CurrentUser.
enum class RegistryRoot : std::int32_t {
  ClassesRoot = 1,
  CurrentConfig = 2,
  CurrentUser = 3,
  LocalMachine = 4,
  Users = 5,
};
// The path is split at its last backslash into the key and the value's name.
std::string ReadRegistryText(RegistryRoot root, std::string_view path, std::string_view default_text);

// Folder browser rooted at the desktop, the program's windows disabled meanwhile; the chosen path, or
// empty when cancelled or the choice has no file-system path.
std::string BrowseForFolder(std::string_view title, bool include_files);

// Sound: plays RIFF WAVE data once on a thread of its own and returns at once; sounds overlap freely.
// The bytes are played where they lie, so they must outlive the sound (carried resources do). No audio
// device or data it cannot play: silence.
void PlaySoundData(Bytes wav);
// Test hook: called on the caller's thread with the bytes of every PlaySoundData, before they play.
// An empty function (the default) removes it.
void SetSoundObserver(std::function<void(Bytes wav)> observer);

// Files. Names are UTF-8 paths.
// Writes the parts in order into a temporary file beside the target, then puts it in the target's place
// at once. false, with the old file byte for byte as it was and nothing left beside it, for an empty
// name, a missing folder, a folder of that name, a read-only file, a file another program holds open,
// or any failure.
bool WriteWholeFile(std::string_view name, std::initializer_list<Bytes> parts);
bool RemoveFile(std::string_view name);
std::vector<std::uint8_t> ToBytes(std::string_view text);
// An existing file only (never created), read/write, shared both ways, at position 0: a small positive
// number, or 0 on failure. Every operation below does nothing (empty, nullopt, false) for 0 or a number
// not open.
int OpenFileNumber(std::string_view name);
// Code-page-936 bytes from the position up to the first NUL / 0x1A that is not the second byte of a
// two-byte character (the position is left on it), or to the end.
std::string ReadText(int number);
std::optional<std::uint8_t> LastByte(int number);  // the file's last byte, position kept; nullopt when empty
// Every byte from the position to the end of the file, the position left at the end; nullopt when a
// read fails, so a file is never taken for whole when it was not read whole.
std::optional<std::string> ReadToEnd(int number);
bool SeekToEnd(int number);
bool WriteText(int number, std::initializer_list<std::string_view> texts);
void CloseFileNumber(int number);

}  // namespace rt
