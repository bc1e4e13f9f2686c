// The game folder, Modify (install) and Restore.
#include <string>

#include "app/handlers.h"
#include "app/list_rules.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "assets/carried.h"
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

// Lists the archive in the open list file unless it is listed already; true when it is listed after.
bool ListArchive(int list) {
  if (list == 0) return false;
  const std::string addition = ListAddition(rt::ReadText(list), rt::LastByte(list), kListEntry);
  if (addition.empty()) return true;
  return rt::SeekToEnd(list) && rt::WriteText(list, {addition});
}

}  // namespace

bool CheckGameFolder() {
  const std::string folder = FolderText();
  // An empty field would put the files at the root of the current drive.
  if (folder != kNoFolderText && !folder.empty()) return true;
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
  bool installed = rt::WriteWholeFile(FolderPath(kArchiveSuffix), {CarriedResource(IDR_INTERFACE_ARCHIVE)});
  // The list never names an archive that is not there.
  if (installed) {
    const int list = rt::OpenFileNumber(FolderPath(kListSuffix));
    installed = ListArchive(list);
    rt::CloseFileNumber(list);
  }
  if (!installed) ShowNotice(kModifyFailedText);
}

void OnRestoreClicked() {
  if (!CheckGameFolder()) return;
  const bool restored = rt::WriteWholeFile(FolderPath(kListSuffix), {CarriedResource(IDR_STOCK_ARCHIVE_LIST)});
  // Without the stock list the game would still name the archive: keep it then.
  if (restored) rt::RemoveFile(FolderPath(kArchiveSuffix));
  rt::PlaySoundData(CarriedResource(IDR_RESTORE_SOUND));
  if (!restored) ShowNotice(kRestoreFailedText);
}

}  // namespace app
