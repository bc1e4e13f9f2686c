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

std::string FolderText() { return rt::ReadUnitText(kMainWindow, Id(Unit::FolderField)); }

// A path in the game folder: the field's text followed by a suffix, the text used exactly as it stands.
std::string FolderPath(const std::string& folder, std::string_view suffix) {
  return folder + std::string(suffix);
}

// Shows `text` in the title for the notice time, dispatching messages meanwhile, then the title again.
// Esc can close the window during the wait; then nothing is written.
void ShowNotice(std::string_view text) {
  if (!rt::IsWindowLoaded(kMainWindow)) return;
  rt::WriteUnitText(kMainWindow, Id(Unit::TitleLabel), text);
  rt::DelayWithEvents(kNoticeMs);
  if (rt::IsWindowLoaded(kMainWindow)) rt::WriteUnitText(kMainWindow, Id(Unit::TitleLabel), kTitleText);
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

// Runs `work` on the game's files in the folder the check has just approved, holding the lock that
// copies of the program take turns with, so that no copy comes in between another's check that a file
// can be replaced and its replace, or between its archive and its list; gives the work's result, or
// false without running it when the lock cannot be had. The lock is released before the caller shows
// any notice, whose wait dispatches messages too. A copy that ended while it held the lock left every
// file whole or untouched, since each is replaced whole.
template <class Work>
bool WithGameFiles(Work work) {
  // Read before the wait for the lock, which dispatches messages: a folder chosen inside it must not
  // redirect this click.
  const std::string folder = FolderText();
  const rt::UserLock lock(kGameFilesLock);
  // Esc may have closed the window during the wait: the program is ending, there is nothing to do.
  return lock.held() && rt::IsWindowLoaded(kMainWindow) && work(folder);
}

}  // namespace

bool CheckGameFolder() {
  if (IsGameFolder(FolderText())) return true;
  ShowNotice(kNoticeText);
  return false;
}

void OnBrowseClicked() {
  const std::string chosen = rt::BrowseForFolder(kBrowserTitle, true);
  if (rt::IsWindowLoaded(kMainWindow)) rt::WriteUnitText(kMainWindow, Id(Unit::FolderField), chosen);
}

void OnModifyClicked() {
  if (!CheckGameFolder()) return;
  rt::PlaySoundData(CarriedResource(IDR_INSTALL_SOUND));
  const bool installed = WithGameFiles([](const std::string& folder) {
    // The list never names an archive that is not there.
    return rt::WriteWholeFile(FolderPath(folder, kArchiveSuffix), {CarriedResource(IDR_INTERFACE_ARCHIVE)}) &&
           ListArchive(FolderPath(folder, kListSuffix));
  });
  if (!installed) ShowNotice(kModifyFailedText);
}

void OnRestoreClicked() {
  if (!CheckGameFolder()) return;
  const bool restored = WithGameFiles([](const std::string& folder) {
    const bool listed =
        rt::WriteWholeFile(FolderPath(folder, kListSuffix), {CarriedResource(IDR_STOCK_ARCHIVE_LIST)});
    // Without the stock list the game would still name the archive: keep it then.
    if (listed) rt::RemoveFile(FolderPath(folder, kArchiveSuffix));
    return listed;
  });
  rt::PlaySoundData(CarriedResource(IDR_RESTORE_SOUND));
  if (!restored) ShowNotice(kRestoreFailedText);
}

}  // namespace app
