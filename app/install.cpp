// The game folder, Modify (install) and Restore.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/handlers.h"
#include "app/list_rules.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "assets/carried.h"
#include "runtime/cp936_text.h"
#include "runtime/runtime.h"

namespace app {
namespace {

std::string FolderText() { return rt::ReadUnitText(kMainWindow, Id(Unit::编辑框EX1)); }

// The field's text, read afresh, followed by a suffix: the text is used exactly as it stands.
std::string FolderPath(std::string_view suffix) { return FolderText() + std::string(suffix); }

// Shows `text` in the title for the notice time, dispatching messages meanwhile, then the title again.
// Esc can close the window during the wait; then nothing is written.
void ShowNotice(std::string_view text) {
  if (!rt::IsWindowLoaded(kMainWindow)) return;
  rt::WriteUnitText(kMainWindow, Id(Unit::标签EX1), text);
  rt::DelayWithEvents(kNoticeMs);
  if (rt::IsWindowLoaded(kMainWindow)) rt::WriteUnitText(kMainWindow, Id(Unit::标签EX1), kTitleText);
}

rt::Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Lists the archive in the game's list unless it is listed already; true when it is listed after. The
// list changes all at once or not at all: its old bytes, whole, and the name on a line of its own
// replace it in one step, so a write that fails on the way (a full disk) leaves it byte for byte.
bool ListArchive(const std::string& path) {
  const int list = rt::OpenFileNumber(path);  // an existing list only: a missing one is never created
  const std::optional<std::string> old = rt::ReadToEnd(list);
  rt::CloseFileNumber(list);  // the list is replaced below, which nobody may hold open
  if (!old) return false;
  // What the game reads of it: up to its first NUL or 0x1A that is not half of a two-byte character.
  const std::string_view text(old->data(), rt::Cp936TextLength(AsBytes(*old)));
  const auto last_byte = old->empty() ? std::nullopt : std::optional<std::uint8_t>(old->back());
  const std::string addition = ListAddition(text, last_byte, kListEntry);
  if (addition.empty()) return true;
  return rt::WriteWholeFile(path, {AsBytes(*old), AsBytes(addition)});
}

// An empty field would put the files at the root of the current drive.
bool IsGameFolder(const std::string& folder) { return folder != kNoFolderText && !folder.empty(); }

// Copies of the program that one user runs take turns at the game's files, so no copy comes in between
// another's check that a file can be replaced and its replace, or between its archive and its list.
constexpr std::string_view kGameFilesLock = "Quendrix.GameFiles";

// Runs `work` on the game's files while holding the lock, and gives its result; false without running
// it when the lock cannot be had. The wait for it dispatches messages: when it let Esc close the window
// there is nothing left to work for, and when it let the folder change, the folder is checked again.
// The lock is released before the caller shows any notice, whose wait dispatches messages too. A copy
// that ended while it held the lock left every file whole or untouched, since each is replaced whole.
template <class Work>
bool WithGameFiles(Work work) {
  const rt::UserLock lock(kGameFilesLock);
  return lock.held() && rt::IsWindowLoaded(kMainWindow) && IsGameFolder(FolderText()) && work();
}

}  // namespace

bool CheckGameFolder() {
  if (IsGameFolder(FolderText())) return true;
  ShowNotice(kNoticeText);
  return false;
}

void OnBrowseClicked() {
  const std::string chosen = rt::BrowseForFolder(kBrowserTitle, true);
  if (rt::IsWindowLoaded(kMainWindow)) rt::WriteUnitText(kMainWindow, Id(Unit::编辑框EX1), chosen);
}

void OnModifyClicked() {
  if (!CheckGameFolder()) return;
  rt::PlaySoundData(CarriedResource(IDR_INSTALL_SOUND));
  const bool installed = WithGameFiles([] {
    // The list never names an archive that is not there.
    return rt::WriteWholeFile(FolderPath(kArchiveSuffix), {CarriedResource(IDR_INTERFACE_ARCHIVE)}) &&
           ListArchive(FolderPath(kListSuffix));
  });
  if (!installed) ShowNotice(kModifyFailedText);
}

void OnRestoreClicked() {
  if (!CheckGameFolder()) return;
  const bool restored = WithGameFiles([] {
    const bool listed =
        rt::WriteWholeFile(FolderPath(kListSuffix), {CarriedResource(IDR_STOCK_ARCHIVE_LIST)});
    // Without the stock list the game would still name the archive: keep it then.
    if (listed) rt::RemoveFile(FolderPath(kArchiveSuffix));
    return listed;
  });
  rt::PlaySoundData(CarriedResource(IDR_RESTORE_SOUND));
  if (!restored) ShowNotice(kRestoreFailedText);
}

}  // namespace app
